#include "platform/render/Artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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

TEST_F(ArtworkTest, AButtonsInsetMovesItsPictureByTheSideItIsAlignedTo) {
    // The 10-point dot in a 100-point button: a left-aligned picture moves by its left inset (the right
    // one, negative here, does not move it further), a centred one by half the difference of the two, a
    // right-aligned one by its right inset.
    struct Case {
        ui::Control::HorizontalAlignment alignment;
        ui::EdgeInsets insets;
        double left;  // where the dot begins, from the button's left
    };
    const Case cases[] = {
        {ui::Control::HorizontalAlignment::Left, {0, 20, 0, -20}, 20},
        {ui::Control::HorizontalAlignment::Center, {0, 20, 0, -20}, 65},
        {ui::Control::HorizontalAlignment::Right, {0, 0, 0, 20}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto button = ui::Button::create(ui::Button::ButtonType::Custom, Rect(100, 100, 100, 40));
        button->setImage(ui::Image::imageNamed("dot"), ui::Control::Normal);
        button->contentHorizontalAlignment = c.alignment;
        button->imageEdgeInsets = c.insets;
        screen().addSubview(button);
        const Picture picture = render();
        const Rect dot(100 + c.left, 115, 10, 10);
        EXPECT_GT(countPixels(picture, dot, blue), 250);
        EXPECT_EQ(countPixels(picture, dot.insetBy(-1, -1), blue, true), 0);
        button->removeFromSuperview();
    }
}

TEST_F(ArtworkTest, ASizeIsReadFromTheFilesHeadWithoutDrawingIt) {
    write("stroked.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" width=\"24px\"\n"
          "height=\"18\"><path d=\"M0 0\"/></svg>");
    write("relative.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50%\" height=\"10\"/>");
    write("boxonly.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>");
    struct Case {
        const char* name;
        std::optional<ui::Size> size;
    };
    const Case cases[] = {
        {"dot", ui::Size{10, 10}},  {"stroked", ui::Size{24, 18}},  // "stroke-width" is not the width
        {"relative", std::nullopt},                                 // no size in points
        {"boxonly", std::nullopt},  {"broken", std::nullopt},
        {"missing", std::nullopt},  {"../art/dot", std::nullopt},  // never a path out of the folder
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = Artwork::declaredSize(folder, c.name);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
    }
}

TEST(ArtworkNamedSizeTest, ANamedImageTakesItsSizeFromTheLookupOncePerName) {
    std::vector<std::string> asked;
    ui::Image::setNamedSizeLookup([&asked](const std::string& name) -> std::optional<ui::Size> {
        asked.push_back(name);
        if (name == "lookup-known")
            return ui::Size{24, 12};
        return std::nullopt;
    });
    ui::Image::registerNamedImage("lookup-registered", ui::Size{5, 6});
    EXPECT_EQ(ui::Image::imageNamed("lookup-known")->size().width, 24);
    EXPECT_EQ(ui::Image::imageNamed("lookup-known")->size().height, 12);
    EXPECT_EQ(ui::Image::imageNamed("lookup-none")->size().width, 0);
    EXPECT_EQ(ui::Image::imageNamed("lookup-none")->size().width, 0);
    EXPECT_EQ(ui::Image::imageNamed("lookup-registered")->size().width, 5) << "a registered size wins";
    EXPECT_EQ(asked, (std::vector<std::string>{"lookup-known", "lookup-none"}));
    ui::Image::setNamedSizeLookup(nullptr);
}

TEST(ArtworkFolderTest, APngIsTwoPixelsToThePointAndTheRepositorysPicturesAllRead) {
    Artwork own;
    // Every file in the repository's folder is a picture the renderer can read.
    long files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Artwork::defaultFolder())) {
        const std::string name = entry.path().stem().string();
        const auto drawn = own.sizeOf(name);
        EXPECT_TRUE(drawn.has_value()) << name;
        // What screens lay out by is the size the picture is drawn at.
        const auto declared = Artwork::declaredSize(Artwork::defaultFolder(), name);
        ASSERT_TRUE(declared.has_value()) << name;
        if (drawn) {
            EXPECT_EQ(declared->width, drawn->width) << name;
            EXPECT_EQ(declared->height, drawn->height) << name;
        }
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
    ASSERT_TRUE(Artwork::declaredSize(home.path(), "tick").has_value());
    EXPECT_EQ(Artwork::declaredSize(home.path(), "tick")->width, 15);
    EXPECT_EQ(Artwork::declaredSize(home.path(), "tick")->height, 10);
    EXPECT_FALSE(mine.sizeOf("nothing").has_value());
}

/// The repository's own artwork, as the app's screens draw it.
class RepositoryArtworkTest : public RenderTest {};

TEST_F(RepositoryArtworkTest, ABadgesWordLiesWholeInItsMiddle) {
    // Badges, marks and a corner tag with words on a ground of one colour, each drawn at its own size. The
    // word is what stands apart from the colour most of the picture has.
    for (const char* name : {"秒杀标签", "满减", "限购", "包邮", "购物车_限购", "购物车_失效", "双12秒杀",
                             "双12限购", "微信支付图标", "支付宝图标", "银联图标"}) {
        SCOPED_TRACE(name);
        const auto size = Artwork::declaredSize(Artwork::defaultFolder(), name);
        ASSERT_TRUE(size.has_value());
        auto view = ui::ImageView::create(Rect(0, 0, size->width, size->height));
        view->setImage(ui::Image::imageNamed(name));
        const Picture picture = renderer.renderView(*view);
        std::map<std::tuple<int, int, int>, long> counts;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const Rgba p = picture.pixel(x, y);
                if (p.alpha > 200)
                    ++counts[{p.red, p.green, p.blue}];
            }
        }
        ASSERT_FALSE(counts.empty());
        const auto [red, green, blue] =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const Rgba p = picture.pixel(x, y);
                if (p.alpha <= 200 ||
                    std::abs(p.red - red) + std::abs(p.green - green) + std::abs(p.blue - blue) <= 120)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, 0) << "no word";
        const int above = top;
        const int below = picture.height() - 1 - bottom;
        EXPECT_GE(above, 2);
        EXPECT_LE(std::abs(above - below), 2) << "above " << above << ", below " << below;
        EXPECT_GE(left, 2);
        EXPECT_GE(picture.width() - 1 - right, 2);
    }
}

}  // namespace
}  // namespace platform::render
