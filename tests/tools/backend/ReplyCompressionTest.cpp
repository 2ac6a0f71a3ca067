/*
 * Checks how ReplyCompression chooses an encoding from an Accept-Encoding value and a content
 * type, and that apply() produces a body that decompresses back to the original. For each case,
 * choose() is first compared with the expected Encoding. Then apply() runs on a reply holding a
 * repetitive text page of about 20 KB. Compressed cases must carry the matching Content-Encoding
 * header, shrink the body below a quarter of its size and pass a round trip through zlib or
 * Brotli. Uncompressed ones must keep the header absent and the body unchanged.
 */
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "tools/backend/ReplyCompression.h"

namespace vomo::test {
namespace {

using tools::ReplyCompression;
using Encoding = ReplyCompression::Encoding;

std::string gunzip(const std::string& data) {
    z_stream stream{};
    // Window bits 15 plus 16 make zlib expect a gzip header and trailer instead of a zlib wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return "";
    // A fixed 1 MiB buffer, far above the page's size; a single inflate with Z_FINISH must reach
    // the stream's end, else the empty string fails the comparison.
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "";
}

std::string unbrotli(const std::string& data) {
    std::string out(1 << 20, '\0');
    std::size_t size = out.size();
    // size goes in as the buffer's capacity and comes back as the decoded length.
    if (BrotliDecoderDecompress(data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                                reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS)
        return "";
    out.resize(size);
    return out;
}

TEST(ReplyCompressionTest, CompressesTextAsTheClientAcceptsIt) {
    struct Case {
        const char* accept;
        const char* contentType;
        Encoding encoding;
    };
    // q=0 refuses a coding (br;q=0 leaves gzip, and both at 0 leave none); names match in any
    // letter case (GZip) but only whole (brotli and xgzip do not count); image/png and
    // text/event-stream stay uncompressed whatever is accepted.
    const Case cases[] = {
        {"br, gzip", "text/html; charset=UTF-8", Encoding::Brotli},
        {"gzip, deflate, br", "text/javascript; charset=UTF-8", Encoding::Brotli},
        {"gzip, deflate", "application/javascript; charset=UTF-8", Encoding::Gzip},
        {"GZip", "application/json; charset=UTF-8", Encoding::Gzip},
        {"br;q=0, gzip;q=0.5", "image/svg+xml", Encoding::Gzip},
        {"gzip;q=0, br;q=0", "text/html", Encoding::None},
        {"deflate, identity", "text/html", Encoding::None},
        {"", "text/html", Encoding::None},
        {"brotli, xgzip", "text/html", Encoding::None},
        {"br, gzip", "image/png", Encoding::None},
        {"br, gzip", "text/event-stream", Encoding::None},
    };
    std::string page;
    // Repeated lines grow the page just past 20,000 bytes, repetitive enough to pass the
    // quarter-size checks below.
    for (int i = 0; page.size() < 20'000; ++i)
        page += "<li>商品 " + std::to_string(i) + " 新鲜水果</li>\n";
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyCompression::choose(c.accept, c.contentType), c.encoding)
            << c.accept << " / " << c.contentType;
        tools::BackendReply reply;
        reply.contentType = c.contentType;
        reply.body = page;
        ReplyCompression::apply(reply, c.accept);
        std::string encoding;
        for (const auto& [name, value] : reply.headers) {
            if (name == "Content-Encoding")
                encoding = value;
        }
        switch (c.encoding) {
            case Encoding::Brotli:
                EXPECT_EQ(encoding, "br");
                EXPECT_LT(reply.body.size(), page.size() / 4);
                EXPECT_EQ(unbrotli(reply.body), page) << c.accept;
                break;
            case Encoding::Gzip:
                EXPECT_EQ(encoding, "gzip");
                EXPECT_LT(reply.body.size(), page.size() / 4);
                EXPECT_EQ(gunzip(reply.body), page) << c.accept;
                break;
            case Encoding::None:
                EXPECT_EQ(encoding, "") << c.accept << " / " << c.contentType;
                EXPECT_EQ(reply.body, page);
                break;
        }
    }
}

}  // namespace
}  // namespace vomo::test
