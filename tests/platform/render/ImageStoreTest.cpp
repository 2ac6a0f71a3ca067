#include "platform/render/ImageStore.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace platform::render
