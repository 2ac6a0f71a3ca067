/*
 * Reads parsed JSON loosely, the way the system reads its dictionaries, without throwing. Lookups
 * return references into the container or into one static null, so they chain. Number and boolean
 * readers first choose by JSON type; texts go through hand-written scanners that stop at the first
 * character that does not fit and saturate instead of failing. `description` and
 * `numberDescription` turn values into text, and `stringValue`, `textValue` and `textEquals` build
 * on them. The JsonView overloads pass a view backed by an nlohmann tree to the json overloads and
 * otherwise switch on its kind, so both parser forms read alike.
 */
#include "platform/foundation/Values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform::foundation {
namespace {

using json = nlohmann::json;

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

// The six white-space characters are tested directly, so the result never depends on the process
// locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the first index at or after `i` that is not white space, or the text size.
std::size_t skipSpace(std::string_view text, std::size_t i = 0) {
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    return i;
}

/// The longest prefix (after white space) that reads as a decimal number, or empty.
std::string_view decimalPrefix(std::string_view text) {
    // Trace: "  -1.5e3kg" skips two spaces, then takes the sign, "1", ".5" and "e3", giving
    // "-1.5e3"; "abc" and a lone "-" give nothing.
    std::size_t start = skipSpace(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    // A dot is kept only with a digit on at least one side: "5." and ".5" are kept, a lone "."
    // gives nothing.
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) {
        return {};
    }
    // An exponent is taken only when a digit follows its optional sign, so "2e" and "2e+" read as
    // "2".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return text.substr(start, i - start);
}

template <typename T>
T readNumber(std::string_view text) {
    // A text with no number prefix reads as 0 without calling from_chars.
    std::string_view prefix = decimalPrefix(text);
    if (prefix.empty()) {
        return 0;
    }
    // from_chars takes no leading '+'.
    bool negative = false;
    // Both signs are stripped and the sign is put back by negation at the end, so "-0" reads as
    // -0.0.
    if (prefix.front() == '+' || prefix.front() == '-') {
        negative = prefix.front() == '-';
        prefix.remove_prefix(1);
    }
    T value = 0;
    auto [end, ec] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large saturates to infinity; too small underflows to zero.
        value = 0;
        // decimalPrefix keeps an 'e' only when digits follow, so `e + 1` is in range. A '-' there
        // means the magnitude was too small: "1e-400" gives 0. "1e400", or a very long mantissa
        // with no exponent, gives infinity.
        std::size_t e = prefix.find_first_of("eE");
        if (e == std::string_view::npos || prefix[e + 1] != '-') {
            value = std::numeric_limits<T>::infinity();
        }
    } else if (ec != std::errc{}) {
        return 0;
    }
    return negative ? -value : value;
}

long long truncate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 9223372036854775808.0 is 2^63, exactly representable; casting a double outside the long long
    // range is undefined, so the bounds are checked first. Examples: 1e19 gives kMax, -1e19 gives
    // kMin, and -2.9 gives -2.
    if (value >= 9223372036854775808.0) {
        return kMax;
    }
    if (value < -9223372036854775808.0) {
        return kMin;
    }
    return static_cast<long long>(value);
}

}  // namespace

// A function-local static, so every lookup that finds nothing returns a reference to the same
// null, valid for the whole process.
const json& absentValue() {
    static const json absent;
    return absent;
}

bool isPresent(const json& value) {
    return !value.is_null() && !value.is_discarded();
}

bool hasKey(const json& dict, std::string_view key) {
    return isPresent(valueForKey(dict, key));
}

const json& valueForKey(const json& dict, std::string_view key) {
    // The object check comes first, so a lookup on an array, a text or the absent value reads as
    // absent.
    if (!dict.is_object()) {
        return absentValue();
    }
    auto it = dict.find(key);
    return it == dict.end() ? absentValue() : *it;
}

const json& valueAtIndex(const json& array, std::size_t index) {
    // The bound is checked before `operator[]`, whose const form has no range check.
    if (!array.is_array() || index >= array.size()) {
        return absentValue();
    }
    return array[index];
}

const json& dictionaryForKey(const json& dict, std::string_view key) {
    const json& value = valueForKey(dict, key);
    return value.is_object() ? value : absentValue();
}

const json& arrayForKey(const json& dict, std::string_view key) {
    const json& value = valueForKey(dict, key);
    return value.is_array() ? value : absentValue();
}

long long integerValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate toward the sign so that the 64-bit minimum is reachable.
    long long value = 0;
    // Reading stops at the first non-digit: "12abc" gives 12, "1e5" gives 1, "abc" gives 0.
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int digit = text[i] - '0';
        if (negative) {
            // Integer division truncates toward zero. For "-9223372036854775808", the value
            // -922337203685477580 meets digit 8 with bound -922337203685477580, passes, and
            // becomes kMin exactly; with digit 9, the bound -922337203685477579 is above the
            // value, so kMin is returned.
            if (value < (kMin + digit) / 10) {
                return kMin;
            }
            value = value * 10 - digit;
        } else {
            // For "9223372036854775808", the value 922337203685477580 meets digit 8 with bound
            // 922337203685477579, so kMax is returned; with digit 7 it would become kMax exactly.
            if (value > (kMax - digit) / 10) {
                return kMax;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

long long integerValue(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return integerValue(std::string_view(value.get_ref<const std::string&>()));
        case json::value_t::number_integer:
            return value.get<long long>();
        // The parser stores non-negative integers as unsigned; values above kMax, up to 2^64-1,
        // saturate at kMax.
        case json::value_t::number_unsigned: {
            auto u = value.get<unsigned long long>();
            return u > static_cast<unsigned long long>(kMax) ? kMax : static_cast<long long>(u);
        }
        case json::value_t::number_float:
            // 3.9 gives 3, -3.9 gives -3, and 1e300 gives kMax.
            return truncate(value.get<double>());
        case json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        default:
            return 0;
    }
}

long long integerForKey(const json& dict, std::string_view key) {
    return integerValue(valueForKey(dict, key));
}

double doubleValue(std::string_view text) {
    return readNumber<double>(text);
}

double doubleValue(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return doubleValue(std::string_view(value.get_ref<const std::string&>()));
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            // Integers above 2^53 round to the nearest double: 9007199254740993 reads as
            // 9007199254740992.
            return value.get<double>();
        case json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        default:
            return 0;
    }
}

double doubleForKey(const json& dict, std::string_view key) {
    return doubleValue(valueForKey(dict, key));
}

// The text is read straight into a float, so it is rounded once to the nearest float rather than
// first to a double.
float floatValue(std::string_view text) {
    return readNumber<float>(text);
}

float floatValue(const json& value) {
    if (value.is_string()) {
        return floatValue(std::string_view(value.get_ref<const std::string&>()));
    }
    return static_cast<float>(doubleValue(value));
}

float floatForKey(const json& dict, std::string_view key) {
    return floatValue(valueForKey(dict, key));
}

// Traces: "  +007" reaches '7' and is true; "00" and "-0" run out and are false; "no" stops at 'n'
// and is false.
bool boolValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool boolValue(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return boolValue(std::string_view(value.get_ref<const std::string&>()));
        case json::value_t::number_integer:
            return value.get<long long>() != 0;
        case json::value_t::number_unsigned:
            return value.get<unsigned long long>() != 0;
        case json::value_t::number_float:
            // NaN compares unequal to 0, so a NaN reads as true.
            return value.get<double>() != 0;
        case json::value_t::boolean:
            return value.get<bool>();
        default:
            return false;
    }
}

bool boolForKey(const json& dict, std::string_view key) {
    return boolValue(valueForKey(dict, key));
}

long long integerValue(const std::string& text) {
    return integerValue(std::string_view(text));
}

// A null pointer reads as the empty text, which gives 0.
long long integerValue(const char* text) {
    return integerValue(text == nullptr ? std::string_view{} : std::string_view(text));
}

double doubleValue(const std::string& text) {
    return doubleValue(std::string_view(text));
}

double doubleValue(const char* text) {
    return doubleValue(text == nullptr ? std::string_view{} : std::string_view(text));
}

float floatValue(const std::string& text) {
    return floatValue(std::string_view(text));
}

float floatValue(const char* text) {
    return floatValue(text == nullptr ? std::string_view{} : std::string_view(text));
}

bool boolValue(const std::string& text) {
    return boolValue(std::string_view(text));
}

bool boolValue(const char* text) {
    return boolValue(text == nullptr ? std::string_view{} : std::string_view(text));
}

std::string numberDescription(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // -0.0 compares equal to 0, so it prints as "0" without a sign.
    if (value == 0) {
        return "0";
    }
    char buf[64];
    // Integral values up to 2^53 print as whole decimals rather than in exponent form.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) {
        // The cast is exact below 2^53: 12.0 gives "12", -3.0 gives "-3".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        (void)ec;
        return std::string(buf, end);
    }
    // Shortest round-trip text in fixed or scientific form, whichever is shorter: 12.5 gives
    // "12.5", 1e20 (integral but past 2^53) gives "1e+20".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

std::string description(const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            return value.get<std::string>();
        case json::value_t::number_integer:
            return std::to_string(value.get<long long>());
        case json::value_t::number_unsigned:
            return std::to_string(value.get<unsigned long long>());
        case json::value_t::number_float:
            return numberDescription(value.get<double>());
        case json::value_t::boolean:
            // Booleans have their own type in the tree, so true prints as "1", not "true".
            return value.get<bool>() ? "1" : "0";
        case json::value_t::object:
        case json::value_t::array:
        case json::value_t::binary:
            // Compact JSON, with invalid UTF-8 replaced instead of throwing.
            return value.dump(-1, ' ', false, json::error_handler_t::replace);
        default:
            return "(null)";
    }
}

std::optional<std::string> stringValue(const json& value) {
    // Dictionaries and arrays are left out here, even though description would give them a text.
    switch (value.type()) {
        case json::value_t::string:
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
        case json::value_t::boolean:
            return description(value);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> stringForKey(const json& dict, std::string_view key) {
    return stringValue(valueForKey(dict, key));
}

std::string textValue(const json& value) {
    return stringValue(value).value_or(std::string{});
}

std::string textForKey(const json& dict, std::string_view key) {
    return textValue(valueForKey(dict, key));
}

bool textEquals(const json& value, std::string_view text) {
    // A text is compared in place without a copy; other values go through their text, so true
    // equals "1" and 2.0 equals "2".
    if (value.is_string()) {
        return value.get_ref<const std::string&>() == text;
    }
    auto asText = stringValue(value);
    return asText.has_value() && *asText == text;
}

// Through a view: a tree reads as above; a document of the faster parser reads its values the same way.

bool isPresent(JsonView value) {
    return value.isPresent();
}

bool hasKey(JsonView dict, std::string_view key) {
    return valueForKey(dict, key).isPresent();
}

JsonView valueForKey(JsonView dict, std::string_view key) {
    return dict.member(key);
}

JsonView valueAtIndex(JsonView array, std::size_t index) {
    return array.element(index);
}

JsonView dictionaryForKey(JsonView dict, std::string_view key) {
    JsonView value = dict.member(key);
    // A value of the wrong type becomes an empty JsonView, as the json form gives absentValue.
    return value.isDictionary() ? value : JsonView();
}

JsonView arrayForKey(JsonView dict, std::string_view key) {
    JsonView value = dict.member(key);
    return value.isArray() ? value : JsonView();
}

long long integerValue(JsonView value) {
    // A view backed by an nlohmann tree is read by the json overload, so both forms give one
    // answer.
    if (const json* tree = value.tree()) {
        return integerValue(*tree);
    }
    switch (value.kind()) {
        case JsonView::Kind::Text:
            return integerValue(value.text());
        case JsonView::Kind::Integer:
            return value.integer();
        case JsonView::Kind::Unsigned: {
            auto u = value.unsignedInteger();
            return u > static_cast<unsigned long long>(kMax) ? kMax : static_cast<long long>(u);
        }
        case JsonView::Kind::Float:
            return truncate(value.floating());
        case JsonView::Kind::Boolean:
            return value.boolean() ? 1 : 0;
        default:
            return 0;
    }
}

long long integerForKey(JsonView dict, std::string_view key) {
    return integerValue(valueForKey(dict, key));
}

double doubleValue(JsonView value) {
    if (const json* tree = value.tree()) {
        return doubleValue(*tree);
    }
    switch (value.kind()) {
        case JsonView::Kind::Text:
            return doubleValue(value.text());
        case JsonView::Kind::Integer:
        case JsonView::Kind::Unsigned:
        case JsonView::Kind::Float:
            return value.floating();
        case JsonView::Kind::Boolean:
            return value.boolean() ? 1 : 0;
        default:
            return 0;
    }
}

double doubleForKey(JsonView dict, std::string_view key) {
    return doubleValue(valueForKey(dict, key));
}

float floatValue(JsonView value) {
    // Texts go through the float reader rather than a narrowed double, as in the json overload.
    if (value.kind() == JsonView::Kind::Text) {
        return floatValue(value.text());
    }
    return static_cast<float>(doubleValue(value));
}

float floatForKey(JsonView dict, std::string_view key) {
    return floatValue(valueForKey(dict, key));
}

bool boolValue(JsonView value) {
    if (const json* tree = value.tree()) {
        return boolValue(*tree);
    }
    switch (value.kind()) {
        case JsonView::Kind::Text:
            return boolValue(value.text());
        case JsonView::Kind::Integer:
            return value.integer() != 0;
        case JsonView::Kind::Unsigned:
            return value.unsignedInteger() != 0;
        case JsonView::Kind::Float:
            return value.floating() != 0;
        case JsonView::Kind::Boolean:
            return value.boolean();
        default:
            return false;
    }
}

bool boolForKey(JsonView dict, std::string_view key) {
    return boolValue(valueForKey(dict, key));
}

std::string description(JsonView value) {
    if (const json* tree = value.tree()) {
        return description(*tree);
    }
    switch (value.kind()) {
        case JsonView::Kind::Text:
            return std::string(value.text());
        case JsonView::Kind::Integer:
            return std::to_string(value.integer());
        case JsonView::Kind::Unsigned:
            return std::to_string(value.unsignedInteger());
        case JsonView::Kind::Float:
            return numberDescription(value.floating());
        case JsonView::Kind::Boolean:
            return value.boolean() ? "1" : "0";
        case JsonView::Kind::Dictionary:
        case JsonView::Kind::Array:
            // Containers are turned back into a json value and printed through the json
            // description.
            return description(value.toJson());
        default:
            return "(null)";
    }
}

std::optional<std::string> stringValue(JsonView value) {
    // Only scalar kinds give a text; dictionaries, arrays and absent views give nil.
    switch (value.kind()) {
        case JsonView::Kind::Text:
        case JsonView::Kind::Integer:
        case JsonView::Kind::Unsigned:
        case JsonView::Kind::Float:
        case JsonView::Kind::Boolean:
            return description(value);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> stringForKey(JsonView dict, std::string_view key) {
    return stringValue(valueForKey(dict, key));
}

std::string textValue(JsonView value) {
    return stringValue(value).value_or(std::string{});
}

std::string textForKey(JsonView dict, std::string_view key) {
    return textValue(valueForKey(dict, key));
}

bool textEquals(JsonView value, std::string_view text) {
    if (value.kind() == JsonView::Kind::Text) {
        return value.text() == text;
    }
    auto asText = stringValue(value);
    return asText.has_value() && *asText == text;
}

}  // namespace platform::foundation
