/*
 * Tests WebImage::decode, which recognises PNG, GIF, JPEG and WebP bytes, reads their size and
 * keeps the bytes exactly as given, and refuses anything else.
 */
#include "platform/net/WebImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/net/ImageBytes.h"

namespace platform::net {
namespace {

TEST(WebImageTest, RecognisesImagesAndReadsTheirSize) {
    struct Case {
        std::string name;
        std::string bytes;
        bool image;
        int width;
        int height;
    };
    const std::string jpeg = test::jpegBytes(640, 480);
    // A WebP is accepted with a size of 0 by 0; a PNG cut before its size or of zero width, a JPEG
    // with no frame or with a zero segment length, an HTML page and empty input give nothing.
    const std::vector<Case> cases = {
        {"png", test::pngBytes(750, 320), true, 750, 320},
        {"gif", std::string("GIF89a\x20\x03\x58\x02", 10) + "rest", true, 800, 600},
        {"jpeg", jpeg, true, 640, 480},
        {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true, 0, 0},
        {"png cut before its size", test::pngBytes(10, 10).substr(0, 20), false, 0, 0},
        {"png of zero width", test::pngBytes(0, 10), false, 0, 0},
        {"jpeg without a frame", jpeg.substr(0, 10), false, 0, 0},
        {"jpeg with a zero length", std::string("\xFF\xD8\xFF\xE0\x00\x00", 6), false, 0, 0},
        {"html error page", "<html>not found</html>", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = WebImage::decode(c.bytes);
        ASSERT_EQ(image.has_value(), c.image);
        if (image) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            // The decoded image holds the very bytes it was given.
            EXPECT_EQ(image->data, c.bytes);
        }
    }
}

}  // namespace
}  // namespace platform::net
