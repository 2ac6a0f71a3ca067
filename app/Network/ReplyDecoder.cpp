#include "app/Network/ReplyDecoder.h"

#include <nlohmann/json.hpp>

#include "app/Network/JsonEventScanner.h"
#include "app/Network/RequestRow.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

using platform::foundation::Error;
using platform::foundation::logLine;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The byte offset just past the first `count` UTF-8 characters of `text`, or npos when it has fewer.
std::size_t skipCharacters(std::string_view text, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count; ++n) {
        if (i >= text.size()) {
            return std::string_view::npos;
        }
        ++i;
        while (i < text.size() && isContinuation(text[i])) {
            ++i;
        }
    }
    return i;
}

std::string errorText(const Error& error) {
    return "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"" +
           error.description + "\"";
}

ReplyDecoder::Outcome parseFailure() {
    Error error = ReplyDecoder::parseError();
    logLine("json解析失败：" + errorText(error));
    return {nullptr, error};
}

}  // namespace

Error ReplyDecoder::parseError() {
    return Error{"NSCocoaErrorDomain", 3840,
                 "The data couldn't be read because it isn't in the correct format."};
}

namespace {

/// The part of `text` inside the wrapper, as `ReplyDecoder::unwrap` describes it, without a copy.
std::string_view unwrapped(std::string_view text) {
    std::size_t begin = skipCharacters(text, 2);
    if (begin == std::string_view::npos || begin >= text.size()) {
        return {};
    }
    std::size_t end = text.size() - 1;
    while (end > begin && isContinuation(text[end])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

/// Builds the parsed value as nlohmann's own parse does (its own builder, fed by `JsonEventScanner`), and
/// stops at the first container nested deeper than the limit: a hostile reply never gets a tree of any depth
/// built, and checking the depth while parsing spares a second pass over the reply's bytes.
class DepthLimitedBuilder {
  public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    explicit DepthLimitedBuilder(json& result) : builder_(result, false) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return builder_.number_float(value, text);
    }
    bool string(string_t& value) { return builder_.string(value); }
    bool binary(binary_t& value) { return builder_.binary(value); }
    bool key(string_t& value) { return builder_.key(value); }
    bool start_object(std::size_t size) { return deeper() && builder_.start_object(size); }
    bool end_object() {
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t size) { return deeper() && builder_.start_array(size); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder_.parse_error(position, token, error);
    }

    bool failed() const { return tooDeep_ || builder_.is_errored(); }

  private:
    bool deeper() {
        if (++depth_ > ReplyDecoder::kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool ReplyDecoder::parseBounded(std::string_view json, nlohmann::json& into) {
    nlohmann::json parsed;
    DepthLimitedBuilder builder(parsed);
    if (!JsonEventScanner::scan(json, builder) || builder.failed()) {
        into = nullptr;
        return false;
    }
    into = std::move(parsed);
    return true;
}

std::string ReplyDecoder::unwrap(std::string_view text) {
    return std::string(unwrapped(text));
}

namespace {

/// A decoded reply: nlohmann's tree, or a document (simdjson's, or adopting the tree where simdjson
/// refused the reply).
struct DecodedReply {
    std::shared_ptr<nlohmann::json> tree;
    std::shared_ptr<platform::foundation::JsonDocument> document;
    std::optional<Error> error;
};

DecodedReply decodeReply(const std::optional<std::string>& text, unsigned markers, std::string_view logName,
                         bool toDocument) {
    if (!text.has_value()) {
        return {};
    }
    // The log lines hold the whole reply and the whole parsed dictionary: built only when a log listens.
    const bool logging = platform::foundation::logWanted();
    if (logging) {
        std::string line(logName);
        line.append("->responseStr :").append(*text);
        logLine(line);
    }

    std::size_t afterWrapper = skipCharacters(*text, 3);
    if (afterWrapper == std::string_view::npos) {
        return {nullptr, nullptr, parseFailure().error};
    }
    const std::string_view json = unwrapped(*text);
    if ((markers & kNullGivesNothing) != 0 && json == "null") {
        return {};
    }
    if (toDocument) {
        auto document = std::make_shared<platform::foundation::JsonDocument>();
        if (document->parse(json, ReplyDecoder::kMaxDepth)) {
            if (!document->root().isDictionary()) {
                return {nullptr, nullptr, parseFailure().error};
            }
            if (logging) {
                // The dump of the tree nlohmann would have built: the same line as on the tree path.
                logLine(std::string(logName) +
                        "->resultDic :" + platform::foundation::description(document->root()));
            }
            return {nullptr, document, std::nullopt};
        }
        // Refused: nlohmann's parse decides, with today's outcome (it takes some numbers the faster
        // parser does not, and refuses the rest with the usual error).
    }
    auto parsed = std::make_shared<nlohmann::json>();
    if (!ReplyDecoder::parseBounded(json, *parsed)) {
        return {nullptr, nullptr, parseFailure().error};
    }
    // The callers read a dictionary, so any other value fails here rather than in a screen.
    if (!parsed->is_object()) {
        return {nullptr, nullptr, parseFailure().error};
    }
    if (logging) {
        logLine(std::string(logName) + "->resultDic :" + platform::foundation::description(*parsed));
    }
    if (toDocument) {
        auto document = std::make_shared<platform::foundation::JsonDocument>();
        document->adopt(std::move(*parsed));
        return {nullptr, document, std::nullopt};
    }
    return {parsed, nullptr, std::nullopt};
}

}  // namespace

ReplyDecoder::Outcome ReplyDecoder::decode(const std::optional<std::string>& text, unsigned markers,
                                           std::string_view logName) {
    DecodedReply decoded = decodeReply(text, markers, logName, false);
    return {std::move(decoded.tree), std::move(decoded.error)};
}

platform::foundation::JsonView ReplyDecoder::DocumentOutcome::reply() const {
    return document ? document->root() : platform::foundation::JsonView();
}

ReplyDecoder::DocumentOutcome ReplyDecoder::decodeDocument(const std::optional<std::string>& text,
                                                           unsigned markers, std::string_view logName) {
    DecodedReply decoded = decodeReply(text, markers, logName, true);
    return {std::move(decoded.document), std::move(decoded.error)};
}

}  // namespace vomo
