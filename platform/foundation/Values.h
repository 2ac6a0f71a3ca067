#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/JsonView.h"

namespace platform::foundation {

/// Forgiving readings of parsed replies, as the system reads its dictionaries. Nothing here throws: a
/// missing key, a value of the wrong type and JSON null all read as absent (0, false, nil), so screens
/// never index a reply with `operator[]` or `at()`.
///
/// Texts may be passed as `std::string`, `std::string_view` or C strings; each reads as a text.
///
/// Lookups return a reference that stays valid as long as the container does; an absent value is a
/// shared JSON null, so lookups chain: `arrayForKey(dictionaryForKey(reply, "obj"), "list")`.

/// The shared absent value (a JSON null).
const nlohmann::json& absentValue();

/// True for any value except JSON null (and a discarded parse result).
bool isPresent(const nlohmann::json& value);
/// True when `dict` is a dictionary holding `key` with a value other than null.
bool hasKey(const nlohmann::json& dict, std::string_view key);

/// The value under `key`, or absent when `dict` is not a dictionary or lacks the key.
const nlohmann::json& valueForKey(const nlohmann::json& dict, std::string_view key);
/// The element at `index`, or absent when `array` is not an array or is too short.
const nlohmann::json& valueAtIndex(const nlohmann::json& array, std::size_t index);
/// The dictionary under `key`, or absent when there is none or the value is not a dictionary.
const nlohmann::json& dictionaryForKey(const nlohmann::json& dict, std::string_view key);
/// The array under `key`, or absent when there is none or the value is not an array.
const nlohmann::json& arrayForKey(const nlohmann::json& dict, std::string_view key);

/// Integer value of a text: leading white space, an optional sign, decimal digits up to the first
/// non-digit; no digits give 0; overflow saturates at the 64-bit limits.
long long integerValue(std::string_view text);
long long integerValue(const std::string& text);
long long integerValue(const char* text);
/// Integer value of any value: texts as above, numbers truncated toward zero (saturating), true 1, false
/// 0, anything else 0.
long long integerValue(const nlohmann::json& value);
long long integerForKey(const nlohmann::json& dict, std::string_view key);

/// Double value of a text: leading white space, then the longest decimal number prefix ("1.2.3" is 1.2,
/// "7.1.2" is 7.1); anything else gives 0. No hexadecimal, no "inf" or "nan".
double doubleValue(std::string_view text);
double doubleValue(const std::string& text);
double doubleValue(const char* text);
double doubleValue(const nlohmann::json& value);
double doubleForKey(const nlohmann::json& dict, std::string_view key);

/// Single-precision value: texts are read straight into a float, numbers are narrowed.
float floatValue(std::string_view text);
float floatValue(const std::string& text);
float floatValue(const char* text);
float floatValue(const nlohmann::json& value);
float floatForKey(const nlohmann::json& dict, std::string_view key);

/// Boolean value of a text: after white space, an optional sign and leading zeros, true when the next
/// character is one of Y y T t 1-9 ("true", "yes", "01" are true; "0", "no", "" are false).
bool boolValue(std::string_view text);
bool boolValue(const std::string& text);
bool boolValue(const char* text);
/// Texts as above, numbers true when non-zero, booleans as they are, anything else false.
bool boolValue(const nlohmann::json& value);
bool boolForKey(const nlohmann::json& dict, std::string_view key);

/// The text of a number as Foundation describes it: integral values in decimal without a fraction,
/// others in the shortest form that reads back to the same double (12.5, 0.1).
std::string numberDescription(double value);

/// The "%@" text of a value: a text as it is, integers in decimal, doubles in their shortest round-trip
/// form, booleans "1" or "0", dictionaries and arrays as compact JSON, an absent value "(null)".
std::string description(const nlohmann::json& value);

/// A value as text, or nil: texts as they are, numbers and booleans as their "%@" text; absent values,
/// dictionaries and arrays give nil.
std::optional<std::string> stringValue(const nlohmann::json& value);
std::optional<std::string> stringForKey(const nlohmann::json& dict, std::string_view key);
/// As `stringValue`, with nil read as the empty text (what a shopper sees for a missing value).
std::string textValue(const nlohmann::json& value);
std::string textForKey(const nlohmann::json& dict, std::string_view key);

/// Compares a value with a text the way reply codes are compared: a text compares exactly, a number or
/// boolean as its "%@" text (0 equals "0"); an absent value, dictionary or array equals nothing.
bool textEquals(const nlohmann::json& value, std::string_view text);

/// The same readings through a value view (platform/foundation/JsonView.h), whichever parser made the
/// reply: each gives what its `nlohmann::json` form gives for the same reply bytes. An absent view stands
/// for the shared absent value.
bool isPresent(JsonView value);
bool hasKey(JsonView dict, std::string_view key);
JsonView valueForKey(JsonView dict, std::string_view key);
JsonView valueAtIndex(JsonView array, std::size_t index);
JsonView dictionaryForKey(JsonView dict, std::string_view key);
JsonView arrayForKey(JsonView dict, std::string_view key);
long long integerValue(JsonView value);
long long integerForKey(JsonView dict, std::string_view key);
double doubleValue(JsonView value);
double doubleForKey(JsonView dict, std::string_view key);
float floatValue(JsonView value);
float floatForKey(JsonView dict, std::string_view key);
bool boolValue(JsonView value);
bool boolForKey(JsonView dict, std::string_view key);
std::string description(JsonView value);
std::optional<std::string> stringValue(JsonView value);
std::optional<std::string> stringForKey(JsonView dict, std::string_view key);
std::string textValue(JsonView value);
std::string textForKey(JsonView dict, std::string_view key);
bool textEquals(JsonView value, std::string_view text);

}  // namespace platform::foundation
