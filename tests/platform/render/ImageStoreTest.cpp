#include "platform/render/ImageStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace platform::render {
namespace {

constexpr std::size_t kPictureBytes = 400 * 200 * 4;

ui::ImagePtr pictureImage(std::uint32_t colour) {
    return ui::Image::imageWithData(
        Picture(400, 200, 1, std::vector<std::uint32_t>(400 * 200, colour)).pngBytes());
}

TEST(ImageStoreTest, KeepsDecodedPicturesWithinItsBudgetTheLeastRecentlyUsedGoingFirst) {
    ImageStore store(3 * kPictureBytes);
    std::vector<ui::ImagePtr> images;
    for (std::uint32_t i = 0; i < 4; ++i)
        images.push_back(pictureImage(0xFF000000u + i));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(store.surfaceOf(images[i]), nullptr);
    EXPECT_EQ(store.decodedBytes(), 3 * kPictureBytes);
    // The first is drawn again, so the second is now the least recently used.
    cairo_surface_t* first = store.surfaceOf(images[0]);
    ASSERT_NE(store.surfaceOf(images[3]), nullptr);
    EXPECT_EQ(store.decodedBytes(), 3 * kPictureBytes);
    EXPECT_FALSE(store.keepsDecoded(images[1]));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(store.keepsDecoded(images[i])) << i;
    EXPECT_EQ(store.surfaceOf(images[0]), first) << "kept, not decoded again";

    // Its size is still known without decoding it.
    EXPECT_EQ(store.pictureSize(images[1]), (ui::Size{400, 200}));
    EXPECT_FALSE(store.keepsDecoded(images[1]));
    // Asked for again, it is decoded again and the next least recently used goes.
    EXPECT_NE(store.surfaceOf(images[1]), nullptr);
    EXPECT_TRUE(store.keepsDecoded(images[1]));
    EXPECT_FALSE(store.keepsDecoded(images[2]));
    EXPECT_EQ(store.decodedBytes(), 3 * kPictureBytes);

    // A gone image's picture goes when the next new one is decoded.
    images[0].reset();
    images.push_back(pictureImage(0xFF00FF00u));
    ASSERT_NE(store.surfaceOf(images.back()), nullptr);
    EXPECT_EQ(store.decodedBytes(), 3 * kPictureBytes);
    EXPECT_TRUE(store.keepsDecoded(images[1]));
    EXPECT_TRUE(store.keepsDecoded(images[3]));
}

TEST(ImageStoreTest, APictureLargerThanTheBudgetIsStillDrawnAndBytesThatAreNoPictureAreNot) {
    ImageStore store(kPictureBytes / 2);
    const auto image = pictureImage(0xFF102030u);
    EXPECT_NE(store.surfaceOf(image), nullptr);
    EXPECT_TRUE(store.keepsDecoded(image)) << "the caller draws from it now";
    EXPECT_EQ(store.decodedBytes(), kPictureBytes);
    const auto next = pictureImage(0xFF405060u);
    EXPECT_NE(store.surfaceOf(next), nullptr);
    EXPECT_FALSE(store.keepsDecoded(image));
    EXPECT_EQ(store.decodedBytes(), kPictureBytes);

    const auto garbage = ui::Image::imageWithData("not a picture at all");
    EXPECT_EQ(store.surfaceOf(garbage), nullptr);
    EXPECT_EQ(store.pictureSize(garbage), std::nullopt);
    EXPECT_EQ(store.pictureSize(nullptr), std::nullopt);
}

TEST(ImageStoreTest, MeasuresPicturesFromTheirHeadersWithoutDecodingThem) {
    const std::string png = Picture(37, 21, 1, std::vector<std::uint32_t>(37 * 21, 0xFF808080u)).pngBytes();
    // A JPEG's frame header may come after other segments, and fill bytes may stand before a marker.
    const std::string app0("\xFF\xE0\x00\x06JFIF", 8);
    const std::string baseline("\xFF\xC0\x00\x0B\x08\x00\x15\x00\x25\x01\x01", 11);
    const std::string progressive("\xFF\xFF\xC2\x00\x0B\x08\x01\x00\x02\x00\x01\x01", 12);
    const std::string huffman("\xFF\xC4\x00\x04\x00\x00", 6);
    const std::string soi("\xFF\xD8", 2);
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<ui::Size> size;
    };
    const Case cases[] = {
        {"png", png, ui::Size{37, 21}},
        {"png cut in its header", png.substr(0, 20), std::nullopt},
        {"jpeg, baseline after APP0", soi + app0 + baseline, ui::Size{37, 21}},
        {"jpeg, progressive after a table and fill", soi + huffman + progressive, ui::Size{512, 256}},
        {"jpeg cut before its frame", soi + app0, std::nullopt},
        {"jpeg with a broken segment length", soi + std::string("\xFF\xE0\x00\x01", 4) + baseline,
         std::nullopt},
        {"jpeg of no width", soi + std::string("\xFF\xC0\x00\x0B\x08\x00\x15\x00\x00\x01\x01", 11),
         std::nullopt},
        {"other bytes", "not a picture at all", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageStore::headerSize(c.bytes), c.size) << c.what;

    // The store measures by the header alone: nothing is decoded until the picture is drawn.
    ImageStore store;
    const auto image = ui::Image::imageWithData(png);
    EXPECT_EQ(store.pictureSize(image), (ui::Size{37, 21}));
    EXPECT_FALSE(store.keepsDecoded(image));
    EXPECT_EQ(store.decodedBytes(), 0u);
    EXPECT_NE(store.surfaceOf(image), nullptr);
    EXPECT_TRUE(store.keepsDecoded(image));

    // A sound header over damaged bytes: measured, then found to be no picture when decoded.
    const auto damaged = ui::Image::imageWithData(png.substr(0, 40));
    EXPECT_EQ(store.pictureSize(damaged), (ui::Size{37, 21}));
    EXPECT_EQ(store.surfaceOf(damaged), nullptr);
    EXPECT_EQ(store.pictureSize(damaged), std::nullopt);
}

}  // namespace
}  // namespace platform::render
