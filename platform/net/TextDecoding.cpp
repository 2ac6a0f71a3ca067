/*
 * Turns an HTTP reply body into UTF-8 text, using the charset parameter of its Content-Type.
 * Without a charset, or with a UTF-8 one, the body is validated and returned unchanged. Other
 * charsets are converted through iconv, and a charset iconv cannot open falls back to the UTF-8
 * check. Helpers pull the media type and the charset out of the header value.
 */
#include "platform/net/TextDecoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/foundation/Text.h"

namespace platform::net {
namespace {

enum class Conversion { Done, Undecodable, UnknownCharset };

// Converts in 4096-byte chunks. E2BIG only means the output buffer is full, so the chunk is
// appended and the loop goes on. Any other error, such as an invalid or incomplete sequence, ends
// with Undecodable. `out` receives whatever was converted on either outcome.
Conversion convert(std::string_view body, const std::string& from, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return Conversion::UnknownCharset;
    }
    // Copied because iconv takes a non-const `char**` for its input.
    std::vector<char> input(body.begin(), body.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::string result;
    char buffer[4096];
    Conversion outcome = Conversion::Done;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        result.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            outcome = Conversion::Undecodable;
            break;
        }
    }
    if (outcome == Conversion::Done) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        // A call with null input writes any bytes that return the converter to its initial shift
        // state.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        result.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    }
    iconv_close(cd);
    out = std::move(result);
    return outcome;
}

}  // namespace

// The part before the first ';', trimmed and lowercased: "Text/HTML; charset=GBK" gives
// "text/html". Without a ';' the whole value is used.
std::string TextDecoding::mimeType(std::string_view contentType) {
    return foundation::asciiLowercase(
        foundation::trimAsciiWhitespace(contentType.substr(0, contentType.find(';'))));
}

// Reads each parameter after a ';', and the first one named charset wins. Quotes are stripped and
// the value is lowercased: `text/html; Charset="GBK"` gives "gbk". No such parameter gives an
// empty string.
std::string TextDecoding::charset(std::string_view contentType) {
    std::size_t pos = contentType.find(';');
    while (pos != std::string_view::npos) {
        std::string_view rest = contentType.substr(pos + 1);
        std::size_t next = rest.find(';');
        std::string_view param = foundation::trimAsciiWhitespace(rest.substr(0, next));
        std::size_t equals = param.find('=');
        if (equals != std::string_view::npos && foundation::asciiLowercase(foundation::trimAsciiWhitespace(
                                                    param.substr(0, equals))) == "charset") {
            std::string_view value = foundation::trimAsciiWhitespace(param.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return foundation::asciiLowercase(foundation::trimAsciiWhitespace(value));
        }
        // `next` counts from `rest`, which starts at pos + 1, so the absolute position of the next
        // ';' is pos + 1 + next.
        pos = next == std::string_view::npos ? next : pos + 1 + next;
    }
    return {};
}

// Rejects truncated sequences, overlong forms, surrogates and code points above U+10FFFF.
bool TextDecoding::isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A reply is mostly ASCII: eight bytes at a time while none has its high bit set (byte by byte,
        // this check took eight instructions a byte).
        while (i + sizeof(std::uint64_t) <= text.size()) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, text.data() + i, sizeof eight);
            // The mask tests the high bit of all eight bytes at once; `memcpy` avoids an unaligned
            // load, and because the mask is the same in every byte, byte order does not matter.
            if ((eight & 0x8080808080808080ull) != 0) {
                break;
            }
            i += sizeof eight;
        }
        if (i >= text.size()) {
            break;
        }
        auto c = static_cast<unsigned char>(text[i]);
        // E0 is excluded because its sequences can be overlong, and ED because it covers the
        // surrogates D800–DFFF. The remaining lead bytes give U+1000–U+CFFF and U+E000–U+FFFF, all
        // of them valid.
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            // Most of a Chinese text: three bytes that can be neither overlong nor a surrogate.
            i += 3;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Example: C0 80 decodes to code 0 with length 2, below 0x80, so it is rejected as
        // overlong.
        bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> TextDecoding::decode(std::string_view body, std::string_view contentType) {
    // An empty body yields no text at all, not an empty string.
    if (body.empty()) {
        return std::nullopt;
    }
    std::string name = charset(contentType);
    // Both spellings of the UTF-8 label skip iconv and only validate the body.
    if (name.empty() || name == "utf-8" || name == "utf8") {
        return isValidUtf8(body) ? std::optional<std::string>(std::string(body)) : std::nullopt;
    }
    std::string out;
    switch (convert(body, name, out)) {
        case Conversion::Done:
            return out;
        case Conversion::Undecodable:
            return std::nullopt;
        case Conversion::UnknownCharset:
            break;
    }
    // A charset name we cannot convert from is read as UTF-8, the platform's fallback.
    return isValidUtf8(body) ? std::optional<std::string>(std::string(body)) : std::nullopt;
}

}  // namespace platform::net
