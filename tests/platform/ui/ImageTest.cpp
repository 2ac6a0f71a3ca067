/*
 * Checks two ways an Image is made. A resizable copy of a registered named image keeps the name
 * and size and adds cap insets. imageWithWebImage returns the same Image for the same downloaded
 * picture, reads the picture's own bytes, and keeps the picture alive while the Image lives.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/net/WebImage.h"

namespace {

using platform::ui::EdgeInsets;
using platform::ui::Image;

TEST(ImageTest, ResizableCopyKeepsTheImageAndAddsItsCaps) {
    Image::registerNamedImage("panel", {30, 40});
    auto plain = Image::imageNamed("panel");
    auto stretched = plain->resizableImageWithCapInsets({25, 10, 10, 22});
    EXPECT_EQ(stretched->name(), "panel");
    EXPECT_EQ(stretched->size(), plain->size());
    EXPECT_EQ(stretched->capInsets(), (EdgeInsets{25, 10, 10, 22}));
    // The copy is a separate image; the original keeps empty insets.
    EXPECT_EQ(plain->capInsets(), EdgeInsets{});
}

TEST(ImageTest, ADownloadedPictureHasOneImageOverItsOwnBytesWhileTheImageLives) {
    EXPECT_EQ(Image::imageWithWebImage(nullptr), nullptr);
    auto picture = std::make_shared<const platform::net::WebImage>(platform::net::WebImage{"bytes", 40, 30});
    std::weak_ptr<const platform::net::WebImage> watch = picture;
    auto first = Image::imageWithWebImage(picture);
    EXPECT_EQ(Image::imageWithWebImage(picture), first);
    EXPECT_EQ(&first->data(), &picture->data) << "not a copy";
    EXPECT_EQ(first->size(), (platform::ui::Size{40, 30}));
    // A stretched copy reads the same bytes.
    EXPECT_EQ(&first->resizableImageWithCapInsets({1, 1, 1, 1})->data(), &first->data());
    // The image keeps the bytes it reads after the cache let the picture go, and no longer.
    picture.reset();
    // The test's own pointer is gone, yet the picture still lives. It expires only once first is
    // reset, so the Image is what holds it.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(first->data(), "bytes");
    first.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
