/*
 * Chooses and applies a content encoding to backend replies. apply first checks that the content
 * type is one worth compressing and marks the reply with Vary. It then asks choose, which reads
 * Accept-Encoding through accepts and prefers Brotli over gzip. It compresses the body, and only
 * on success swaps it in with a Content-Encoding header. If compression fails, the reply goes out
 * as it was.
 */
#include "tools/backend/ReplyCompression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include "platform/foundation/Text.h"

namespace vomo::tools {

namespace {

using platform::foundation::asciiLowercase;
using platform::foundation::trimAsciiWhitespace;

/// Whether `acceptEncoding` names `coding` with a weight above 0.
bool accepts(std::string_view acceptEncoding, std::string_view coding) {
    // Walks the comma-separated items one at a time. For example, with "gzip;q=0.5, br" and coding
    // "br", the first item names gzip and is skipped, and the second has no parameters, so the
    // result is true.
    while (!acceptEncoding.empty()) {
        const auto comma = acceptEncoding.find(',');
        const auto item = acceptEncoding.substr(0, comma);
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const auto semicolon = item.find(';');
        if (asciiLowercase(trimAsciiWhitespace(item.substr(0, semicolon))) != coding)
            continue;
        if (semicolon == std::string_view::npos)
            return true;
        const auto weight = trimAsciiWhitespace(item.substr(semicolon + 1));
        // Any parameter that is not a weight, such as "gzip;level=1", counts as acceptance.
        if (weight.size() < 2 || (weight[0] != 'q' && weight[0] != 'Q') || weight[1] != '=')
            return true;
        // "q=0", "q=0.000": refused; any other digit makes a weight above 0.
        return weight.find_first_of("123456789", 2) != std::string_view::npos;
    }
    return false;
}

// Drops parameters and case: "Text/HTML; charset=utf-8" becomes "text/html" and compresses. Every
// text type compresses except text/event-stream, plus the listed application and SVG types.
bool compresses(std::string_view contentType) {
    const auto type = asciiLowercase(trimAsciiWhitespace(contentType.substr(0, contentType.find(';'))));
    if (type.rfind("text/", 0) == 0)
        return type != "text/event-stream";
    return type == "image/svg+xml" || type == "application/javascript" || type == "application/json" ||
           type == "application/xml" || type == "application/xhtml+xml";
}

std::optional<std::string> gzip(std::string_view body) {
    z_stream stream{};
    // 15 bits of window, and 16 more for the gzip wrapper.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The buffer is sized by deflateBound so that one deflate call with Z_FINISH can end the
    // stream. A shorter buffer would leave the result short of Z_STREAM_END.
    std::string out(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out is the number of bytes actually written. deflateEnd below frees the stream state
    // on both the success and the failure path.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<std::string> brotli(std::string_view body) {
    // A size of 0 means the input is too large to bound.
    std::size_t size = BrotliEncoderMaxCompressedSize(body.size());
    if (size == 0)
        return std::nullopt;
    std::string out(size, '\0');
    // `size` carries the buffer's capacity into the call and the written length out of it.
    if (!BrotliEncoderCompress(ReplyCompression::kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                               body.size(), reinterpret_cast<const uint8_t*>(body.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace

ReplyCompression::Encoding ReplyCompression::choose(std::string_view acceptEncoding,
                                                    std::string_view contentType) {
    if (!compresses(contentType))
        return Encoding::None;
    // Brotli wins whenever it has any weight above 0. For "gzip;q=1, br;q=0.1" the choice is still
    // Brotli.
    if (accepts(acceptEncoding, "br"))
        return Encoding::Brotli;
    if (accepts(acceptEncoding, "gzip"))
        return Encoding::Gzip;
    return Encoding::None;
}

std::optional<std::string> ReplyCompression::compress(std::string_view body, Encoding encoding) {
    switch (encoding) {
        case Encoding::Gzip:
            return gzip(body);
        case Encoding::Brotli:
            return brotli(body);
        case Encoding::None:
            break;
    }
    return std::string(body);
}

void ReplyCompression::apply(BackendReply& reply, std::string_view acceptEncoding) {
    if (!compresses(reply.contentType))
        return;
    // Added before the choice is made, so an uncompressed reply of a compressible type also
    // carries Vary, since another Accept-Encoding could get a different body.
    reply.headers.emplace_back("Vary", "Accept-Encoding");
    const auto encoding = choose(acceptEncoding, reply.contentType);
    if (encoding == Encoding::None)
        return;
    auto compressed = compress(reply.body, encoding);
    // A compressor failure leaves the body untouched and adds no Content-Encoding.
    if (!compressed)
        return;
    reply.body = std::move(*compressed);
    reply.headers.emplace_back("Content-Encoding", encoding == Encoding::Brotli ? "br" : "gzip");
}

}  // namespace vomo::tools
