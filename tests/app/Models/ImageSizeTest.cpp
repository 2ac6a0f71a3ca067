/*
 * Checks the ImageSize helpers. Scaling gives a new image of the requested size that keeps the
 * source's name and data. If there is no image, or either side of the target size is zero or
 * negative, scaling gives nullptr and logs one line. Capturing a view gives an image the size of
 * the view's bounds, and a default-created view gives nullptr.
 */
#include "app/Models/ImageSize.h"

#include <gtest/gtest.h>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/View.h"

namespace {

using platform::ui::Image;
using platform::ui::Size;
using vomo::ImageSize;

TEST(ImageSizeTest, ScalingGivesAnImageOfTheAskedSize) {
    const auto source = std::make_shared<const Image>("logo", "bytes", Size{200, 100});
    const auto scaled = ImageSize::imageByScalingToSize(source, {50, 50});
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->size(), (Size{50, 50}));
    EXPECT_EQ(scaled->name(), "logo");
    EXPECT_EQ(scaled->data(), "bytes");
}

TEST(ImageSizeTest, NothingToScaleIsLoggedAndGivesNil) {
    const auto source = std::make_shared<const Image>("logo", "", Size{200, 100});
    const std::pair<platform::ui::ImagePtr, Size> cases[] = {
        {nullptr, {50, 50}}, {source, {0, 50}}, {source, {50, -1}}};
    for (const auto& [image, size] : cases) {
        // Each case gets a fresh LogCapture, so the expected list holds exactly the one line that
        // case logs.
        platform::foundation::LogCapture log;
        EXPECT_EQ(ImageSize::imageByScalingToSize(image, size), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"could not scale image"});
    }
}

TEST(ImageSizeTest, CaptureTakesTheViewBounds) {
    // Only the frame's size matters: the origin (10, 20) does not affect the captured image size.
    const auto view = platform::ui::View::create({{10, 20}, {320, 44}});
    const auto image = ImageSize::imageWithCaputureView(*view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (Size{320, 44}));
    EXPECT_EQ(ImageSize::imageWithCaputureView(*platform::ui::View::create()), nullptr);
}

}  // namespace
