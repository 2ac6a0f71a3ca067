/*
 * Checks how Picture reads its pixels and writes PNG bytes and files, then how ImageView shows
 * bytes through the renderer. The first three cases build a Picture directly. The rest use
 * RenderTest with a private TempHome: one round-trips a written file onto the screen, and one
 * feeds bytes that are no picture and expects a placeholder.
 */
#include "platform/render/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTest.h"
#include "tests/support/TempHome.h"

namespace platform::render {
namespace {

TEST(PictureTest, ReadsPixelsUnpremultipliedAndNothingOutside) {
    // Half-transparent red, premultiplied: 0x80 alpha, 0x80 red.
    const Picture picture(2, 1, 2, {0x80800000u, 0xFF00FF00u});
    // Alpha 0x80 and premultiplied red 0x80 unpremultiply to full red 255 with alpha 128.
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{0, 255, 0, 255}));
    // A pixel just past the right edge or before the left reads as an all-zero Rgba.
    EXPECT_EQ(picture.pixel(2, 0), Rgba{});
    EXPECT_EQ(picture.pixel(-1, 0), Rgba{});
    // At scale 2, x 0.6 points is pixel 1.2, which falls in pixel 1, the green one; y 0.2 is pixel
    // 0.4, row 0.
    EXPECT_EQ(picture.pixelAtPoint(0.6, 0.2), (Rgba{0, 255, 0, 255}));
}

TEST(PictureTest, AnEmptyPictureIsNotWritten) {
    EXPECT_EQ(Picture().pngBytes(), "");
    // writePng returns an error message when it fails and nothing when it succeeds; for an empty
    // picture the message says so.
    auto error = Picture().writePng("/tmp/never-written.png");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("empty"), std::string::npos);
}

TEST(PictureTest, AFolderThatIsNotThereIsReported) {
    const Picture picture(1, 1, 1, {0xFF000000u});
    // The message names the path it could not write.
    auto error = picture.writePng("/nonexistent-folder/shot.png");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/nonexistent-folder/shot.png"), std::string::npos);
}

class PictureRoundTripTest : public RenderTest {
  protected:
    // A folder of this case's own: another run of these tests may be writing its picture at the same time.
    vomo::test::TempHome home;
};

TEST_F(PictureRoundTripTest, APngWrittenShowsTheSameColoursWhenShownAgain) {
    // The first 8 of 16 rows are red (0xCC3333), the other 8 blue (0x3366CC).
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF3366CCu);
    for (int i = 0; i < 16 * 8; ++i)
        pixels[static_cast<std::size_t>(i)] = 0xFFCC3333u;
    const Picture original(16, 16, 1, pixels);
    const auto path = std::filesystem::path(home.path()) / "picture.png";
    ASSERT_FALSE(original.writePng(path.string()));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // The file holds exactly the bytes pngBytes gives.
    EXPECT_EQ(bytes, original.pngBytes());

    auto view = ui::ImageView::create(ui::Rect(0, 100, 16, 16));
    view->setImage(ui::Image::imageWithData(bytes));
    screen().addSubview(view);
    // Rendered at scale 1, so pixels are points: the view starts at y 100, row 103 lies in its red
    // half and row 112 in its blue half.
    const Picture shown = renderer.renderScreen(1);
    EXPECT_EQ(shown.pixel(8, 103), (Rgba{0xCC, 0x33, 0x33, 255}));
    EXPECT_EQ(shown.pixel(8, 112), (Rgba{0x33, 0x66, 0xCC, 255}));
}

TEST_F(PictureRoundTripTest, BytesThatAreNoPictureShowAPlaceholderNotACrash) {
    for (const std::string& bytes :
         {std::string("not a picture"), std::string("\x89PNG\r\n\x1a\n broken", 16),
          std::string("\xFF\xD8\xFF broken jpeg")}) {
        auto view = ui::ImageView::create(ui::Rect(0, 100, 80, 80));
        view->setImage(ui::Image::imageWithData(bytes));
        screen().addSubview(view);
        EXPECT_GT(countPixels(render(), view->frame(), ink), 0);
        // Each view is removed before the next is added, so each render shows only one case's
        // view.
        view->removeFromSuperview();
    }
}

}  // namespace
}  // namespace platform::render
