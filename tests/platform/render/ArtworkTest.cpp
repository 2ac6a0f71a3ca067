#include "platform/render/Artwork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTest.h"
#include "tests/support/TempHome.h"

namespace platform::render {
namespace {

using ui::Rect;

/// A renderer whose artwork folder is the case's own, with a few pictures in it.
class ArtworkTest : public RenderTest {
  protected:
    void SetUp() override {
        folder = home.path() + "/art";
        std::filesystem::create_directories(folder);
        // Blue, with a 4-point green frame: where the frame ends shows how the picture was stretched.
        write("framed.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\" "
              "preserveAspectRatio=\"none\"><rect width=\"20\" height=\"20\" fill=\"#00FF00\"/>"
              "<rect x=\"4\" y=\"4\" width=\"12\" height=\"12\" fill=\"#0000FF\"/></svg>");
        write("dot.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
              "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#0000FF\"/></svg>");
        write("broken.svg", "<svg this is not");
        write("secret.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
        setenv("VOMO_ARTWORK", folder.c_str(), 1);
        RenderTest::SetUp();
    }
    void TearDown() override {
        RenderTest::TearDown();
        unsetenv("VOMO_ARTWORK");
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name) << text;
    }
    std::shared_ptr<ui::ImageView> show(const std::string& name, const Rect& frame) {
        auto view = ui::ImageView::create(frame);
        view->setImage(ui::Image::imageNamed(name));
        screen().addSubview(view);
        return view;
    }

    vomo::test::TempHome home;
    std::string folder;
};

bool blue(Rgba p) {
    return p.blue > 200 && p.red < 60 && p.green < 60;
}
bool green(Rgba p) {
    return p.green > 200 && p.red < 60 && p.blue < 60;
}

TEST_F(ArtworkTest, ANameWithAFileIsDrawnFromItAtTheViewsSizeAndCountsNoStandIn) {
    foundation::LogCapture log;
    const auto view = show("dot", Rect(40, 100, 60, 60));
    const Picture picture = render();
    // The 10-point dot fills the 60-point view (at 2×, π·60² pixels), and nothing of it is outside.
    EXPECT_GT(countPixels(picture, view->frame(), blue), 10000);
    EXPECT_EQ(countPixels(picture, view->frame().insetBy(-1, -1), blue, true), 0);
    EXPECT_EQ(renderer.namedImageFallbacks(), 0);
    EXPECT_FALSE(log.contains("no artwork"));
}

TEST_F(ArtworkTest, APictureKeptForOneSizeIsNotShownAtAnother) {
    // The same picture at several sizes and places, on the pixel grid and off it, frame after frame: each
    // is stretched to its own view (its frame a fifth of the view's side), and nothing spills out.
    const Rect frames[] = {Rect(20, 100, 40, 40), Rect(100, 100, 100, 60), Rect(20, 300, 40.25, 40.25),
                           Rect(220, 300, 120, 120)};
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (const Rect& f : frames)
        views.push_back(show("framed", f));
    const Picture first = render();
    for (const Rect& f : frames) {
        SCOPED_TRACE(f.width());
        const double edgeX = f.width() / 5;
        const double edgeY = f.height() / 5;
        EXPECT_TRUE(green(first.pixelAtPoint(f.x() + edgeX / 2, f.midY())));
        EXPECT_TRUE(blue(first.pixelAtPoint(f.x() + edgeX + 1, f.midY())));
        EXPECT_TRUE(green(first.pixelAtPoint(f.midX(), f.maxY() - edgeY / 2)));
        EXPECT_TRUE(blue(first.pixelAtPoint(f.midX(), f.maxY() - edgeY - 1)));
        EXPECT_EQ(countPixels(first, f.insetBy(-4, -4), green), countPixels(first, f.insetBy(-1, -1), green))
            << "nothing in the ring around the view";
    }
    EXPECT_TRUE(render() == first) << "the next frame is the same";
}

TEST_F(ArtworkTest, ANameWithoutAGoodFileIsDrawnInCodeCountedEachTimeAndLoggedOnce) {
    foundation::LogCapture log;
    for (const char* name : {"missing", "broken", "../art/secret", "art/secret"})
        show(name, Rect(40, 100, 60, 60));
    render();
    render();
    // Four names drawn twice: a damaged file, and a name that is a path, count as no file.
    EXPECT_EQ(renderer.namedImageFallbacks(), 8);
    const std::string line = "debug: no artwork for the picture \"missing\" in " + folder + "; drawn in code";
    int logged = 0;
    for (const auto& l : log.lines())
        logged += l.find(line) != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(log.contains("\"../art/secret\""));
}

TEST_F(ArtworkTest, AStretchedBackgroundKeepsItsCapsAtTheirSize) {
    auto capped = ui::Button::create(ui::Button::ButtonType::Custom, Rect(20, 100, 200, 40));
    capped->setBackgroundImage(ui::Image::imageNamed("framed")->resizableImageWithCapInsets({4, 4, 4, 4}),
                               ui::Control::Normal);
    screen().addSubview(capped);
    auto plain = ui::Button::create(ui::Button::ButtonType::Custom, Rect(20, 200, 200, 40));
    plain->setBackgroundImage(ui::Image::imageNamed("framed"), ui::Control::Normal);
    screen().addSubview(plain);
    const Picture picture = render();
    // With caps the frame stays 4 points wide; stretched whole, it grows with the button (40 points).
    EXPECT_TRUE(green(picture.pixelAtPoint(22, 120)));
    EXPECT_TRUE(blue(picture.pixelAtPoint(26, 120)));
    EXPECT_TRUE(blue(picture.pixelAtPoint(120, 120)));
    EXPECT_TRUE(green(picture.pixelAtPoint(26, 220)));
    EXPECT_TRUE(green(picture.pixelAtPoint(50, 220)));
    EXPECT_TRUE(blue(picture.pixelAtPoint(120, 220)));
    EXPECT_EQ(renderer.namedImageFallbacks(), 0);
}

TEST(ArtworkFolderTest, APngIsTwoPixelsToThePointAndTheRepositorysPicturesAllRead) {
    Artwork own;
    // Every file in the repository's folder is a picture the renderer can read.
    long files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Artwork::defaultFolder())) {
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(own.sizeOf(name).has_value()) << name;
        ++files;
    }
    EXPECT_GT(files, 0);
    vomo::test::TempHome home;
    const std::string png = home.path() + "/tick.png";
    // A PNG written by the renderer itself: 30 by 20 pixels.
    Picture picture(30, 20, 2, std::vector<std::uint32_t>(600, 0xFF0000FFu));
    ASSERT_FALSE(picture.writePng(png).has_value());
    Artwork mine(home.path());
    ASSERT_TRUE(mine.sizeOf("tick").has_value());
    EXPECT_EQ(mine.sizeOf("tick")->width, 15);
    EXPECT_EQ(mine.sizeOf("tick")->height, 10);
    EXPECT_FALSE(mine.sizeOf("nothing").has_value());
}

}  // namespace
}  // namespace platform::render
