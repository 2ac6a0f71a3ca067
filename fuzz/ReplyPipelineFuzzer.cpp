// Feeds arbitrary reply bodies through the success path of the request layer: unwrapping, parsing, and the
// envelope readings every screen makes. Nothing may crash, leak or hang, and the outcome must be one of the
// three the completion knows. The list screens' path (the faster parser's document, read through a view)
// runs on the same bytes and must give what nlohmann's tree gives: any difference is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestRow.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace pf = platform::foundation;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::setLogOutput(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the one marker that changes the reading; the rest is the reply text.
    unsigned markers = data[0] & vomo::kNullGivesNothing;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    vomo::ReplyDecoder::Outcome outcome = vomo::ReplyDecoder::decode(text, markers, "fuzz");
    if (outcome.reply && outcome.error) {
        std::abort();  // a reply and an error at once
    }
    vomo::ReplyDecoder::DocumentOutcome document = vomo::ReplyDecoder::decodeDocument(text, markers, "fuzz");
    if ((document.document != nullptr) != (outcome.reply != nullptr) ||
        document.error.has_value() != outcome.error.has_value()) {
        std::abort();  // the two paths disagree on the outcome
    }
    if (outcome.error && (document.error->code != outcome.error->code ||
                          document.error->description != outcome.error->description)) {
        std::abort();
    }
    if (outcome.reply) {
        const pf::JsonView view = document.reply();
        if (view.toJson() != *outcome.reply) {
            std::abort();  // the document reads other values than the tree
        }
        for (const char* key : {"code", "msg", "obj", "total", "price"}) {
            if (pf::description(pf::valueForKey(view, key)) !=
                    pf::description(pf::valueForKey(*outcome.reply, key)) ||
                pf::integerForKey(view, key) != pf::integerForKey(*outcome.reply, key) ||
                pf::boolForKey(view, key) != pf::boolForKey(*outcome.reply, key) ||
                pf::stringForKey(view, key) != pf::stringForKey(*outcome.reply, key)) {
                std::abort();
            }
        }
    }
    if (outcome.reply) {
        const nlohmann::json& reply = *outcome.reply;
        if (!reply.is_object()) {
            std::abort();
        }
        (void)pf::textForKey(reply, "code");
        (void)pf::integerForKey(reply, "code");
        (void)pf::textEquals(pf::valueForKey(reply, "code"), "0");
        (void)pf::textForKey(reply, "msg");
        const nlohmann::json& obj = pf::dictionaryForKey(reply, "obj");
        (void)pf::integerForKey(obj, "hasNext");
        (void)pf::integerForKey(obj, "total");
        const nlohmann::json& rows = pf::arrayForKey(obj, "rows");
        (void)pf::description(pf::valueAtIndex(rows, 0));
        (void)pf::doubleForKey(pf::valueAtIndex(rows, 0), "price");
    }
    return 0;
}
