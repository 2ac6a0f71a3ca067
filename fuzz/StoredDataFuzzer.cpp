// Feeds arbitrary bytes to the readers of data that come from outside: stored archives, reply values read
// as numbers, booleans and prices, and Base64 text. Nothing may crash, leak or hang, and what is written
// back must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"

namespace pf = platform::foundation;

namespace {

struct Record : pf::Archivable {
    std::optional<std::string> name;
    float latitude = 0;
    long long count = 0;
    std::shared_ptr<Record> child;
    std::string archiveClassName() const override { return "Record"; }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override {
        coder.encodeString(name, "name");
        coder.encodeFloat(latitude, "latitude");
        coder.encodeInteger(count, "count");
        coder.encodeArchivable(child.get(), "child");
    }
    void initWithCoder(const pf::KeyedUnarchiver& coder) override {
        name = coder.decodeString("name");
        latitude = coder.decodeFloat("latitude");
        count = coder.decodeInteger("count");
        (void)coder.decodeObject("name");
        (void)coder.decodeBool("count");
        // The child is decoded with the same method, so nested archives recurse through it.
        child = coder.decodeObjectOfClass<Record>("child");
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once, before any input; null is passed as the log output.
    pf::setLogOutput(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Views the input bytes as text without copying them; the view is not NUL-terminated.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Input that does not read as an archive skips the archive part of the test.
    if (auto archive = pf::KeyedUnarchiver::fromData(text)) {
        auto record = archive->decodeObjectOfClass<Record>("root");
        (void)archive->decodeArrayOfClass<Record>("root");
        (void)archive->decodeObject("root");
        if (record) {
            // What was read must survive a round trip.
            auto again = pf::KeyedUnarchiver::unarchiveObjectOfClassWithData<Record>(
                pf::KeyedArchiver::archivedDataWithRootObject(*record));
            // Only count is compared after the round trip; the other fields need only be written
            // and read without failing.
            if (!again || again->count != record->count) {
                std::abort();
            }
        }
    }

    (void)pf::integerValue(text);
    (void)pf::doubleValue(text);
    (void)pf::floatValue(text);
    (void)pf::boolValue(text);
    (void)pf::utf16Length(text);
    (void)pf::trimWhitespaceAndNewlines(text);
    (void)pf::containsCaseInsensitive(text, "root");
    const std::string escaped = pf::percentEscape(text);
    if (escaped.find_first_of(" \"#<>") != std::string::npos) {
        std::abort();  // these characters never pass unescaped
    }
    // The first 64 bytes, as a JSON string value.
    const nlohmann::json value(std::string(text.substr(0, 64)));
    (void)pf::priceText(value);
    (void)pf::decimalDifference(value, nlohmann::json(std::string(text.substr(text.size() / 2, 64))));

    const std::string decoded = pf::Base64::decode(text);
    // The decoder skips the line feeds that the 76-column encoding adds, so the bytes must come
    // back unchanged.
    if (pf::Base64::decode(pf::Base64::encode(decoded, 76)) != decoded) {
        std::abort();
    }
    return 0;
}
