/*
 * Provides UTF-8 helpers built on `decodeAt`, which reads one code point at a position and turns
 * any malformed sequence into U+FFFD of length 1. The UTF-16 length, the validity check, the
 * Unicode trim and the case-insensitive search all walk the text forward with it. Percent escaping
 * and the ASCII helpers work byte by byte instead.
 */
#include "platform/foundation/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace platform::foundation {
namespace {

// Upper-case hex digits, indexed by a 4-bit nibble.
constexpr char kHex[] = "0123456789ABCDEF";

bool isAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <typename Keep>
std::string escape(std::string_view text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

/// One decoded code point and the number of bytes it took; a malformed sequence yields its first byte
/// as U+FFFD with length 1.
struct Decoded {
    char32_t cp;
    std::size_t length;
};

// The caller must pass `i` inside the text. The lead byte decides how many continuation bytes
// follow and the smallest code point that length may encode.
Decoded decodeAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        return {b0, 1};
    }
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    // The sequence would run past the end of the text.
    if (i + need >= text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values beyond U+10FFFF: C0 80 decodes to 0, which is
    // below 0x80, so it becomes U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {0xFFFD, 1};
    }
    return {cp, need + 1};
}

bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Lowers letters one to one by fixed offsets within the listed ranges only, with no
// multi-character folds. Cyrillic U+0400 to U+040F map to U+0450 to U+045F.
char32_t foldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c < 0x80) {
        return c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {  // Latin-1 capitals, except the multiplication sign
        return c + 32;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {  // Greek capitals
        return c + 32;
    }
    if (c >= 0x410 && c <= 0x42F) {  // Cyrillic capitals
        return c + 32;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 80;
    }
    return c;
}

// Malformed bytes fold to U+FFFD, so any two of them compare equal in a search.
std::vector<char32_t> foldedCodePoints(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        out.push_back(foldCase(d.cp));
        i += d.length;
    }
    return out;
}

}  // namespace

// Escapes '%' too, so text that is already escaped is escaped again ("%20" becomes "%2520"), as
// are '#', '[' and ']'.
std::string percentEscape(std::string_view text) {
    return escape(text, [](unsigned char c) {
        if (isAlnum(c)) {
            return true;
        }
        switch (c) {
            case '-':
            case '.':
            case '_':
            case '~':
            case '!':
            case '$':
            case '&':
            case '\'':
            case '(':
            case ')':
            case '*':
            case '+':
            case ',':
            case '/':
            case ':':
            case ';':
            case '=':
            case '?':
            case '@':
                return true;
            default:
                return false;
        }
    });
}

std::string percentEscapeStrict(std::string_view text) {
    return escape(text,
                  [](unsigned char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; });
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        // A 4-byte character counts 2 units, and a 2- or 3-byte one counts 1.
        units += d.cp >= 0x10000 ? 2 : 1;
        i += d.length;
    }
    return units;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        // Only a replacement for a byte at or above 0x80 marks a fault; a real U+FFFD (EF BF BD)
        // decodes with length 3 and passes.
        if (d.cp == 0xFFFD && d.length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
        i += d.length;
    }
    return true;
}

std::string_view trimAsciiWhitespace(std::string_view text) {
    // `isspace` is read under the current C locale.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

std::string asciiLowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    std::size_t begin = 0;
    // Skips leading white space; a text made only of white space leaves `end` equal to `begin` and
    // gives the empty text.
    while (begin < text.size()) {
        Decoded d = decodeAt(text, begin);
        if (!isWhitespaceOrNewline(d.cp)) {
            break;
        }
        begin += d.length;
    }
    // Walk forward remembering where the last non-space character ended; UTF-8 is not safe to walk back.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        Decoded d = decodeAt(text, i);
        i += d.length;
        if (!isWhitespaceOrNewline(d.cp)) {
            end = i;
        }
    }
    return std::string(text.substr(begin, end - begin));
}

bool containsCaseInsensitive(std::string_view haystack, std::string_view needle) {
    // An empty needle is contained nowhere, even in an empty haystack.
    if (needle.empty()) {
        return false;
    }
    auto h = foldedCodePoints(haystack);
    auto n = foldedCodePoints(needle);
    if (n.size() > h.size()) {
        return false;
    }
    // Compares positions in code points after folding, trying every start in turn.
    for (std::size_t i = 0; i + n.size() <= h.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < n.size(); ++k) {
            if (h[i + k] != n[k]) {
                match = false;
                break;
            }
        }
        if (match) {
            return true;
        }
    }
    return false;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // The search resumes after each replacement, so replaced text is never scanned again:
        // "aaa" with "aa" replaced by "b" gives "ba".
        std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
}

}  // namespace platform::foundation
