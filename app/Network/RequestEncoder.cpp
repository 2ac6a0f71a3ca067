/*
 * Turns a request row and its positional arguments into what goes on the wire: the data JSON text,
 * the query tail after the address, the form fields of a form post, and the address itself. Each
 * value's text comes from argumentText, which picks the text for each argument kind, then goes
 * through jsonEscape and, in the query, escapeValue. The JSON punctuation around the values takes
 * only the platform's percent escaping. The address is assembled last, from a tail that is already
 * escaped.
 */
#include "app/Network/RequestEncoder.h"

#include <cstring>

#include "platform/foundation/NumberText.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

// Upper-case digits, so a byte is written as two capitals, e.g. 0x2B as "2B".
constexpr char kHex[] = "0123456789ABCDEF";

// Writes one byte as %XX, the high nibble from c >> 4 and the low one from c & 0x0F: '&' (0x26)
// becomes "%26".
void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

/// Appends a value's text as it stands in the chosen placement.
void appendValue(std::string& out, std::string_view text, RequestEncoder::Placement placement) {
    out +=
        placement == RequestEncoder::Placement::Query ? RequestEncoder::escapeValue(text) : std::string(text);
}

// Only the fixed punctuation strings { " ":" ," } come through here, and none of them holds &, =,
// + or ?, so the platform escaping alone is enough; values take appendValue instead.
void appendStructure(std::string& out, std::string_view text, RequestEncoder::Placement placement) {
    out += placement == RequestEncoder::Placement::Query ? platform::foundation::percentEscape(text)
                                                         : std::string(text);
}

}  // namespace

std::string RequestEncoder::escapeValue(std::string_view text) {
    std::string escaped = platform::foundation::percentEscape(text);
    std::string out;
    out.reserve(escaped.size());
    // A second pass over the platform's output turns any &, =, + or ? it left alone into %XX. The
    // '%' signs written by the first pass are not in that set, so nothing is escaped twice.
    for (char ch : escaped) {
        // strchr also matches the terminating NUL of its string, so without the ch != '\0' test a
        // NUL byte would count as one of the four characters.
        if (std::strchr("&=+?", ch) != nullptr && ch != '\0') {
            appendEscaped(out, static_cast<unsigned char>(ch));
        } else {
            out += ch;
        }
    }
    return out;
}

std::string RequestEncoder::jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast to unsigned keeps bytes of 0x80 and above (UTF-8 lead and continuation bytes)
        // from reading as negative and being caught by the c < 0x20 test, so they pass through
        // unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0x0F];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

namespace {

/// The text of one argument as it stands in the data JSON (or a form field), before query escaping.
std::string argumentText(const DataKey& key, const RequestArgument* argument, std::string_view absentText,
                         bool jsonString) {
    // No argument at this position: the key gets absentText, which is "(null)" by default in
    // dataJson and empty in formFields.
    if (argument == nullptr) {
        return std::string(absentText);
    }
    if (const auto* text = std::get_if<std::optional<std::string>>(argument)) {
        std::string plain = text->has_value() ? **text : std::string(absentText);
        // A starred key's text is percent-escaped here instead of JSON-escaped, both in the JSON
        // and in a form field; in the query it is escaped once more by appendValue.
        if (key.kind == ValueKind::Starred) {
            return RequestEncoder::escapeValue(plain);
        }
        return jsonString ? RequestEncoder::jsonEscape(plain) : plain;
    }
    if (const auto* number = std::get_if<float>(argument)) {
        return platform::foundation::formatFloat(*number);
    }
    if (const auto* number = std::get_if<double>(argument)) {
        return platform::foundation::numberDescription(*number);
    }
    // The three checks above leave long as the only alternative still possible, so std::get cannot
    // throw here.
    return std::to_string(std::get<long>(*argument));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RequestEncoder::formFields(
    const RequestRow& row, const std::vector<RequestArgument>& arguments) {
    std::vector<std::pair<std::string, std::string>> fields;
    // next counts only the keys that take an argument. With keys [a, b fixed "1", c] and arguments
    // [x, y], the fields are a=x, b=1, c=y.
    std::size_t next = 0;
    for (const DataKey& key : row.keys) {
        if (!key.fixed.empty()) {
            fields.emplace_back(key.name, key.fixed);
            continue;
        }
        const RequestArgument* argument = next < arguments.size() ? &arguments[next] : nullptr;
        ++next;
        fields.emplace_back(key.name, argumentText(key, argument, "", false));
    }
    return fields;
}

std::string RequestEncoder::dataJson(const std::vector<DataKey>& keys,
                                     const std::vector<RequestArgument>& arguments, Placement placement,
                                     std::string_view absentText) {
    std::string out;
    appendStructure(out, "{", placement);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const DataKey& key = keys[i];
        appendStructure(out, i == 0 ? "\"" : ",\"", placement);
        appendValue(out, jsonEscape(key.name), placement);
        appendStructure(out, "\":\"", placement);

        // Key i takes argument i by index, without looking at fixed values. Arguments past the
        // last key are ignored, and a missing one gives absentText.
        const RequestArgument* argument = i < arguments.size() ? &arguments[i] : nullptr;
        // Every value, numbers included, is written as a JSON string. Keys [id, n] with arguments
        // ["a", 3L] in Form placement give {"id":"a","n":"3"}.
        appendValue(out, argumentText(key, argument, absentText, true), placement);
        appendStructure(out, "\"", placement);
    }
    appendStructure(out, "}", placement);
    return out;
}

std::string RequestEncoder::queryTail(const RequestRow& row, const std::vector<RequestArgument>& arguments,
                                      std::string_view deviceCode) {
    // Any verb but GET, and any row with no data keys, gets an empty tail.
    if (row.keys.empty() || row.verb != Verb::Get) {
        return {};
    }
    std::string tail = "&data=" + dataJson(row.keys, arguments, Placement::Query);
    if (row.has(kDeviceCode)) {
        tail += "&tavikCode=" + escapeValue(deviceCode);
    }
    return tail;
}

std::string RequestEncoder::address(const std::string& base, const RequestRow& row,
                                    std::string_view escapedTail) {
    std::string url = base + row.path;
    // The tail is appended unchanged, so callers must pass text that is already escaped for a
    // query.
    if (!row.has(kOwnEnding)) {
        url += ".ihtml?callback=0";
    }
    url += escapedTail;
    return url;
}

}  // namespace vomo
