/*
 * Turns percent-escaped text back into bytes and escapes bytes for addresses and forms; decode
 * rejects the whole text on any broken escape, while encode accepts every input.
 */
#include "tools/backend/PercentCoding.h"

#include "platform/foundation/Text.h"

namespace vomo::tools {

std::optional<std::string> PercentCoding::decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // A '%' needs two more characters: "%4" at the end (i = 0, size 2) fails, while "%41"
            // gives "A".
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = platform::foundation::hexDigitValue(text[i + 1]);
            const int lo = platform::foundation::hexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            // An escape may produce any byte, a NUL included.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string PercentCoding::encode(std::string_view text) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Read as unsigned so that bytes above 0x7F index the digits correctly: one Chinese
        // character in UTF-8 becomes three escapes, and a space becomes "%20", never '+'.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_' || u == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        }
    }
    return out;
}

}  // namespace vomo::tools
