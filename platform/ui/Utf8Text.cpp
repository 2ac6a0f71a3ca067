/*
 * Decodes UTF-8 into Unicode scalars, turning each byte that starts no valid sequence into U+FFFD
 * and moving on by that one byte. It counts UTF-16 units as two for scalars from U+10000 up and
 * one otherwise. Replacing and prefixing decode the text, pick scalars by their UTF-16 offsets and
 * encode again, so invalid input comes back as encoded U+FFFD rather than its raw bytes.
 */
#include "platform/ui/Utf8Text.h"

namespace platform::ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar at `i`, moving `i` past it.
char32_t decodeAt(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (byte < 0x80) {
        ++i;
        return byte;
    } else if ((byte & 0xE0) == 0xC0) {
        extra = 1;
        value = byte & 0x1F;
        minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        extra = 2;
        value = byte & 0x0F;
        minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        extra = 3;
        value = byte & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text fails here. For example, bytes E4 41 yield U+FFFD
    // and then 'A', since only the lead byte is consumed.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 minimum), values past U+10FFFF
    // and surrogates.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return value;
}

std::size_t unitsOf(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

}  // namespace

std::vector<char32_t> Utf8Text::codePoints(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size())
        out.push_back(decodeAt(text, i));
    return out;
}

std::string Utf8Text::encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Utf8Text::encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t c : codePoints)
        out += encode(c);
    return out;
}

std::size_t Utf8Text::utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (char32_t c : codePoints(text))
        units += unitsOf(c);
    return units;
}

std::string Utf8Text::replace(std::string_view text, TextRange range, std::string_view replacement) {
    const auto points = codePoints(text);
    std::vector<char32_t> before, after;
    std::size_t unit = 0;
    for (char32_t c : points) {
        const std::size_t start = unit;
        unit += unitsOf(c);
        // Example: in a😀b the units are a [0,1), 😀 [1,3) and b [3,4). Range {2,1} overlaps the
        // emoji and drops it whole. The empty range {2,0} drops nothing and inserts after the
        // emoji, because the emoji starts before 2. A range past the end overlaps nothing, so the
        // replacement is appended.
        const bool overlaps = range.length > 0 && start < range.end() && unit > range.location;
        if (overlaps)
            continue;
        (start < range.location ? before : after).push_back(c);
    }
    return encode(before) + std::string(replacement) + encode(after);
}

std::string Utf8Text::prefixUtf16(std::string_view text, std::size_t units) {
    std::vector<char32_t> kept;
    std::size_t unit = 0;
    for (char32_t c : codePoints(text)) {
        unit += unitsOf(c);
        // Stops at the first scalar that would pass the limit: a😀 cut to 2 units keeps only a.
        if (unit > units)
            break;
        kept.push_back(c);
    }
    return encode(kept);
}

}  // namespace platform::ui
