#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Text helpers over UTF-8 with the platform's semantics: lengths in UTF-16 code units, Unicode white
/// space, the request layer's percent escaping.

/// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other byte.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Percent escaping of request tails: ASCII letters, digits and - . _ ~ ! $ & ' ( ) * + , / : ; = ? @ pass
/// unchanged; every other byte of the UTF-8 text becomes %XX in upper-case hex.
std::string percentEscape(std::string_view text);
/// Strict escaping for a single query value: only the unreserved characters A-Z a-z 0-9 - . _ ~ pass.
std::string percentEscapeStrict(std::string_view text);

/// The length as the platform counts it: UTF-16 code units (characters beyond the Basic Multilingual
/// Plane count 2). A malformed byte counts as one unit.
std::size_t utf16Length(std::string_view text);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool isValidUtf8(std::string_view text);

/// Removes Unicode white space and line ends (including U+00A0, U+2028 and the ideographic space U+3000)
/// from both ends.
std::string trimWhitespaceAndNewlines(std::string_view text);

/// Removes ASCII white space (blank, tab, line ends, vertical tab, form feed) from both ends, as protocol
/// texts (headers, cookies, charsets) are trimmed.
std::string_view trimAsciiWhitespace(std::string_view text);
/// The text with ASCII letters in lower case; every other byte as it is.
std::string asciiLowercase(std::string_view text);
/// True when the texts are equal once ASCII letters are put in one case (protocol names, hosts).
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

/// True when `needle` occurs in `haystack` ignoring case (ASCII, Latin-1, Greek and Cyrillic letters). An
/// empty needle is contained nowhere, as on the platform.
bool containsCaseInsensitive(std::string_view haystack, std::string_view needle);

/// Replaces every occurrence of `from` by `to`; an empty `from` changes nothing.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace platform::foundation
