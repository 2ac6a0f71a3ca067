#include "app/Network/ReplyDecoder.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/Network/RequestRow.h"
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

int ReplyDecoder::nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char c = *at++;
        if (c == '"') {
            // Most of a reply's bytes are inside strings: jump from quote to quote, and take a quote as the
            // end only when an even number of backslashes stands before it.
            for (;;) {
                const auto* quote =
                    static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
                if (quote == nullptr) {
                    return deepest;
                }
                const char* run = quote;
                while (run > at && run[-1] == '\\') {
                    --run;
                }
                at = quote + 1;
                if ((quote - run) % 2 == 0) {
                    break;
                }
            }
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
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

}  // namespace

std::string ReplyDecoder::unwrap(std::string_view text) {
    return std::string(unwrapped(text));
}

ReplyDecoder::Outcome ReplyDecoder::decode(const std::optional<std::string>& text, unsigned markers,
                                           std::string_view logName) {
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
        return parseFailure();
    }
    const std::string_view json = unwrapped(*text);
    if ((markers & kNullGivesNothing) != 0 && json == "null") {
        return {};
    }
    if (nestingDepth(json) > kMaxDepth) {
        return parseFailure();
    }
    auto parsed = std::make_shared<nlohmann::json>(
        nlohmann::json::parse(json.data(), json.data() + json.size(), nullptr, false));
    if (parsed->is_discarded()) {
        return parseFailure();
    }
    // The callers read a dictionary, so any other value fails here rather than in a screen.
    if (!parsed->is_object()) {
        return parseFailure();
    }
    if (logging) {
        logLine(std::string(logName) + "->resultDic :" + platform::foundation::description(*parsed));
    }
    return {parsed, std::nullopt};
}

}  // namespace vomo
