#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTest.h"

namespace platform::render {
namespace {

using ui::Rect;

constexpr int kPictureMemorySide = 120;

/// A picture whose every pixel differs from its neighbours (a gradient in two directions, tinted by
/// `seed`), so that any change of scaling or placing shows in the drawn pixels.
ui::ImagePtr gradientPicture(std::uint32_t seed) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kPictureMemorySide; ++y) {
        for (int x = 0; x < kPictureMemorySide; ++x) {
            const auto red = static_cast<std::uint32_t>(x * 2);
            const auto green = static_cast<std::uint32_t>(y * 2);
            const auto blue = (seed * 60 + static_cast<std::uint32_t>(x + y)) & 0xFF;
            pixels.push_back(0xFF000000u | (red << 16) | (green << 8) | blue);
        }
    }
    return ui::Image::imageWithData(Picture(kPictureMemorySide, kPictureMemorySide, 1, pixels).pngBytes());
}

struct RedrawCase {
    const char* name;
    Rect frame;
    ui::View::ContentMode mode;
    /// The size in points the picture is drawn at (beyond the view's frame where it fills and is cut).
    ui::Size drawn;
};

void PrintTo(const RedrawCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureMemoryTest : public RenderTest, public ::testing::WithParamInterface<RedrawCase> {};

// A renderer with room for one decoded picture and two scaled copies draws three pictures in turn, so
// the first one's decoding and its copy are both let go; drawn again, it must look as it did.
TEST_P(PictureMemoryTest, APictureDrawnAgainAfterItsPixelsWereLetGoLooksTheSame) {
    const RedrawCase& c = GetParam();
    const std::size_t decoded = std::size_t{kPictureMemorySide} * kPictureMemorySide * 4;
    const auto copyWidth = static_cast<std::size_t>(c.drawn.width * 2);
    const auto copyHeight = static_cast<std::size_t>(c.drawn.height * 2);
    ScreenRenderer small(decoded, 2 * copyWidth * copyHeight * 4);

    const std::vector<ui::ImagePtr> images = {gradientPicture(1), gradientPicture(2), gradientPicture(3)};
    auto view = ui::ImageView::create(c.frame);
    view->contentMode = c.mode;
    view->setClipsToBounds(true);
    auto ground = ui::View::create(Rect(0, 0, 100, 80));
    ground->addSubview(view);

    view->setImage(images[0]);
    const Picture first = small.renderView(*ground, 2);
    EXPECT_EQ(small.pictureMemory().scaledCount, 1u) << "drawn from a scaled copy";
    for (std::size_t i : {1u, 2u}) {
        view->setImage(images[i]);
        const Picture other = small.renderView(*ground, 2);
        EXPECT_NE(other.pixels(), first.pixels()) << "another picture shows";
        const auto memory = small.pictureMemory();
        EXPECT_LE(memory.decodedBytes, decoded) << i;
        EXPECT_LE(memory.scaledBytes, 2 * copyWidth * copyHeight * 4) << i;
    }
    EXPECT_EQ(small.pictureMemory().scaledCount, 2u) << "the first picture's copy went";

    view->setImage(images[0]);
    const Picture again = small.renderView(*ground, 2);
    EXPECT_EQ(again.pixels(), first.pixels());
    EXPECT_EQ(small.pictureMemory().scaledCount, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PictureMemoryTest,
    ::testing::Values(
        RedrawCase{"ScaledDownOnTheGrid", Rect(10, 10, 40, 40), ui::View::ContentMode::ScaleToFill, {40, 40}},
        RedrawCase{"FilledAndCut", Rect(5, 20, 50, 25), ui::View::ContentMode::ScaleAspectFill, {50, 50}},
        RedrawCase{"OffTheGrid", Rect(10.25, 7.75, 50, 50), ui::View::ContentMode::ScaleToFill, {50, 50}}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::render
