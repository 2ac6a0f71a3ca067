/*
 * Renders screens with ScreenRenderer into Pictures and checks their pixels. The checks cover
 * picture size at the screen scale, where label ink falls and PNG, JPEG and raw RGBA images, along
 * with content modes, hiding, alpha blending, blur and clipping. They also cover table scrolling
 * and floating headers, alerts, navigation and tab bars, the keyboard and caret, emoji and a web
 * page. Helpers at the top build pictures in memory and test pixels. The fixture supplies window,
 * screen(), render(), renderer, countPixels and ink. Each test adds views to screen() and removes
 * them before the next case. Points become pixels at the picture's scale, 2 on the default screen,
 * so pixel rows and counts are point values times 2.
 */
#include "platform/render/ImageStore.h"
#include "platform/render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Screen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"
#include "tests/platform/render/RenderTest.h"
#include "tests/support/Contrast.h"

namespace platform::render {
namespace {

using ui::Color;
using ui::Rect;

// Each channel must lie within slack of its target. With the default slack of 24, a red of 0xE0 =
// 224 matches any value from 200 to 248, which absorbs JPEG loss and smoothing at edges.
bool near(Rgba p, int r, int g, int b, int slack = 24) {
    return std::abs(p.red - r) <= slack && std::abs(p.green - g) <= slack && std::abs(p.blue - b) <= slack;
}

// Every one of the w × h pixels gets the same ARGB value at scale 1, and Picture encodes the
// result as PNG.
std::string solidPng(int w, int h, std::uint32_t argb) {
    return Picture(w, h, 1, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), argb)).pngBytes();
}

// Encodes a solid w × h RGB picture as JPEG in memory with libjpeg's default settings.
// jpeg_mem_dest allocates the output buffer and sets its size when compression finishes. The bytes
// are copied into a string and the buffer is freed with free. The result is lossy, so its colours
// come back only approximately.
std::string solidJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One row serves every scanline because the picture is a single colour.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[static_cast<std::size_t>(x) * 3] = r;
        row[static_cast<std::size_t>(x) * 3 + 1] = g;
        row[static_cast<std::size_t>(x) * 3 + 2] = b;
    }
    // Each jpeg_write_scanlines call writes one row and advances next_scanline, so the loop ends
    // after exactly image_height rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing compression flushes the last data and fixes size, so the copy below must come
    // after it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::shared_ptr<ui::View> colouredView(const Rect& frame, const Color& color) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A stricter red than near(): strong red with little green or blue. It matches solid red fills but
// not the pink of a half-transparent red.
bool red(Rgba p) {
    return p.red > 200 && p.green < 80 && p.blue < 80;
}

class ScreenRendererTest : public RenderTest {};

// The default screen is 375 × 667 points at scale 2, giving 750 × 1334 pixels. The larger screen
// is 414 × 736 at scale 3, giving 1242 × 2208. The window is resized to match the new screen, and
// renderScreen(1) draws at scale 1, so its width equals the point width.
TEST_F(ScreenRendererTest, APictureHasTheScreensSizeAtItsScale) {
    const Picture phone = render();
    EXPECT_EQ(phone.width(), 750);
    EXPECT_EQ(phone.height(), 1334);
    foundation::Screen::setMain(foundation::Screen::iPhone6Plus());
    window->setFrame(Rect(0, 0, 414, 736));
    const Picture plus = render();
    EXPECT_EQ(plus.width(), 1242);
    EXPECT_EQ(plus.height(), 2208);
    EXPECT_EQ(renderer.renderScreen(1).width(), 414);
}

TEST_F(ScreenRendererTest, ALabelsInkFallsInsideItsFrame) {
    struct Case {
        const char* text;
        long lines;
        ui::TextAlignment alignment;
        double width;
    };
    const Case cases[] = {
        {"国贸中心 8栋1单元", 1, ui::TextAlignment::Left, 200},
        {"￥12.50", 1, ui::TextAlignment::Right, 120},
        // Too long for one line: cut, and still inside.
        {"新鲜有机蔬菜礼盒装 产地直供 当日送达 不满意包退", 1, ui::TextAlignment::Left, 150},
        // Wrapped by the text metric onto as many lines as its height holds.
        {"满59元免运费，不满59元收取运费5元，配送范围3公里以内", 0, ui::TextAlignment::Center, 160},
    };
    // Each case is given a height that fits its text, capped at 60 points. It must leave more than
    // 40 ink pixels inside the frame and none outside it. The trailing true counts outside the
    // rectangle, here the frame grown by one point on each side.
    for (const auto& c : cases) {
        auto label = ui::Label::create(Rect(40, 200, c.width, 0));
        label->setText(c.text);
        label->font = ui::Font::systemFontOfSize(15);
        label->numberOfLines = c.lines;
        label->textAlignment = c.alignment;
        // A height of 0 leaves the height free, so fitted.height is what the text needs at this
        // width. A numberOfLines of 0 lets the text wrap onto as many lines as it needs.
        const ui::Size fitted = label->sizeThatFits(ui::Size{c.width, 0});
        label->setFrame(Rect(40, 200, c.width, std::min(fitted.height, 60.0)));
        screen().addSubview(label);
        const Picture picture = render();
        const Rect frame = label->frame();
        EXPECT_GT(countPixels(picture, frame, ink), 40) << c.text;
        EXPECT_EQ(countPixels(picture, frame.insetBy(-1, -1), ink, true), 0) << c.text;
        label->removeFromSuperview();
    }
}

TEST_F(ScreenRendererTest, ALabelSizedToFitItsTextDrawsItWhole) {
    // The font draws digits, "%" and Latin capitals wider than the metric counts them; the text must
    // still show whole in the width the metric measured. The last character is red, to find it.
    const char* const texts[] = {"100%椰子糖",         "MANGO 500G 糖",
                                 "Fresh milk 1L糖",    "12.50 x 2.00 = 25.00糖",
                                 "国贸中心8栋1单元糖", "WWW.MMM%%%糖"};
    // A looser red than the file-level one, because a thin glyph's edges mix its red with the
    // white around it.
    auto red = [](Rgba p) { return p.red > 150 && p.green < 100 && p.blue < 100; };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ui::AttributedString attributed(text);
        // The range covers only the last character, at index length() − 1.
        attributed.addForegroundColor(ui::Color::redColor(), ui::TextRange{attributed.length() - 1, 1});
        auto label = ui::Label::create(Rect(20, 200, 0, 0));
        label->font = ui::Font::systemFontOfSize(15);
        label->setAttributedText(attributed);
        label->sizeToFit();
        screen().addSubview(label);
        const Rect fitted = label->frame();
        // The red is counted at the width the metric measured, and ink outside the fitted frame
        // plus one point must be zero.
        const long redWhenFitted = countPixels(render(), fitted, red);
        const long inkOutside = countPixels(render(), fitted.insetBy(-1, -1), ink, true);
        // Three times the width leaves room for the whole last character, so redWhenRoomy is the
        // red it draws when nothing is cut.
        label->setFrame(Rect(fitted.origin, ui::Size{fitted.width() * 3, fitted.height()}));
        const long redWhenRoomy = countPixels(render(), label->frame(), red);
        label->removeFromSuperview();

        ASSERT_GT(redWhenRoomy, 100);
        // Narrowed at most to three quarters, and not replaced by a few red dots of "…".
        EXPECT_GT(redWhenFitted, redWhenRoomy * 6 / 10);
        EXPECT_EQ(inkOutside, 0);
    }
}

TEST_F(ScreenRendererTest, LeadingSpacesTakeTheRoomTheMetricGivesThem) {
    // A goods name indented with spaces leaves room for the badge drawn over its start.
    for (double size : {11.0, 14.0, 17.0}) {
        SCOPED_TRACE(size);
        // Nine spaces; their measured width is the room the text must leave empty.
        const std::string indent(9, ' ');
        auto label = ui::Label::create(Rect(20, 200, 300, 30));
        label->font = ui::Font::systemFontOfSize(size);
        label->setText(indent + "芒果");
        screen().addSubview(label);
        const double room = ui::TextMetric::widthOfText(indent, label->font);
        const Picture picture = render();
        label->removeFromSuperview();
        // The empty band stops 2 points short of the room so edge smoothing on the first glyph
        // does not count. The text after the room must show more than 40 ink pixels.
        EXPECT_EQ(countPixels(picture, Rect(20, 200, room - 2, 30), ink), 0);
        EXPECT_GT(countPixels(picture, Rect(20 + room, 200, 300 - room, 30), ink), 40);
    }
}

TEST_F(ScreenRendererTest, ALabelChangedBetweenFramesShowsTheChange) {
    // Lines shaped for one frame are kept for the next: each change must still reach the screen.
    const auto reddish = [](Rgba p) { return p.red > 150 && p.green < 120 && p.blue < 120; };
    const auto bluish = [](Rgba p) { return p.blue > 150 && p.red < 120 && p.green < 120; };
    auto label = ui::Label::create(Rect(20, 200, 300, 30));
    label->textColor = Color::redColor();
    label->setText("限时秒杀限时秒杀");
    screen().addSubview(label);
    // The band runs 10 points above and below the 30-point label, so it catches ink anywhere in
    // the label.
    const Rect whole(0, 190, 375, 50);
    ASSERT_GT(countPixels(render(), whole, reddish), 40);

    // Only the colour changes while the text stays the same, so the new colour reaches the screen
    // only if the kept lines are redrawn.
    label->textColor = Color::blueColor();
    Picture picture = render();
    EXPECT_EQ(countPixels(picture, whole, reddish), 0) << "a new colour";
    EXPECT_GT(countPixels(picture, whole, bluish), 40) << "a new colour";

    label->setText("秒杀");
    picture = render();
    EXPECT_GT(countPixels(picture, Rect(20, 190, 40, 50), bluish), 20) << "a shorter text";
    // With the shorter text, nothing blue may remain from x 70 onwards, where the longer text used
    // to reach.
    EXPECT_EQ(countPixels(picture, Rect(70, 190, 305, 50), bluish), 0) << "a shorter text";

    label->setText("限时秒杀限时秒杀");
    // The frame now ends at x 80. The check starts at 84, leaving 4 points for smoothing, and must
    // find no blue there.
    label->setFrame(Rect(20, 200, 60, 30));
    picture = render();
    EXPECT_GT(countPixels(picture, Rect(20, 190, 60, 50), bluish), 20) << "a narrower label";
    EXPECT_EQ(countPixels(picture, Rect(84, 190, 291, 50), bluish), 0) << "a narrower label cuts its text";
}

TEST_F(ScreenRendererTest, AToastSitsCentredNearTheBottomWithItsTextCentredInIt) {
    const Rect window = ui::Screen::mainScreen().bounds();
    auto hud = ui::ProgressHud::showHUDAddedTo(screen(), false);
    hud->setMode(ui::ProgressHud::Mode::Text);
    hud->setLabelFont(ui::Font::systemFontOfSize(14));
    hud->margin = 4;
    hud->color = ui::Color::blackColor().colorWithAlphaComponent(0.5);
    hud->cornerRadius = 0;
    // The offset moves the box down from the centre at 333.5 by 333.5 − 64 = 269.5 points, so the
    // box is centred at 667 − 64 = 603.
    hud->yOffset = window.height() / 2 - 64;
    // A toast shown again with another text while it still shows, as the screens do.
    for (const char* text : {"已加入购物车", "没库存了", "秒杀商品请尽快结算"}) {
        SCOPED_TRACE(text);
        hud->setLabelText(text);
        const Picture picture = render();
        // The box is the half-dark grey over the white screen, the text the white inside it.
        auto grey = [](Rgba p) { return p.red > 90 && p.red < 165 && p.red == p.green && p.green == p.blue; };
        // A pixel bounding box with inclusive ends. midX adds 1 before halving and dividing by the
        // scale: x0 = 100 and x1 = 199 span 100 pixels, and (100 + 199 + 1) / 2 / 2 = 75 points.
        struct Extent {
            int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
            void add(int x, int y) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            double midX(double s) const { return (x0 + x1 + 1) / 2.0 / s; }
            double midY(double s) const { return (y0 + y1 + 1) / 2.0 / s; }
        };
        Extent box;
        // Scans the whole picture, so any grey pixel elsewhere on screen would widen the box.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (grey(picture.pixel(x, y)))
                    box.add(x, y);
        ASSERT_GE(box.x1, 0);
        Extent ink;
        // Only pixels inside the grey box are searched for the white text, with red above 230
        // counting as text.
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                if (picture.pixel(x, y).red > 230)
                    ink.add(x, y);
        ASSERT_GE(ink.x1, 0);
        const double s = picture.scale();
        EXPECT_NEAR(box.midX(s), window.midX(), 1);
        EXPECT_NEAR(box.midY(s), window.height() - 64, 1);
        EXPECT_NEAR(ink.midX(s), box.midX(s), 2);
        EXPECT_NEAR(ink.midY(s), box.midY(s), 2);
        // The box holds the text and its margins, no more.
        const double textWidth = ui::TextMetric::widthOfText(text, hud->labelFont());
        // The box must be as wide as the measured text plus the margin on each side, within 2
        // points, so it neither pads nor clips.
        EXPECT_NEAR((box.x1 - box.x0 + 1) / s, textWidth + 2 * hud->margin, 2);
    }
}

TEST_F(ScreenRendererTest, AWrappedLabelDrawsEveryLineTheMetricCounts) {
    auto label = ui::Label::create();
    label->setText("第一行文字第二行文字第三行文字");
    label->font = ui::Font::systemFontOfSize(20);
    label->numberOfLines = 0;
    // Five characters of 20 points a line: three lines of ceil(1.2 × 20) = 24 points.
    label->setFrame(Rect(20, 100, 100, 72));
    // Ensures the metric really gives three lines of 24 points before the drawing is checked
    // against that count.
    ASSERT_EQ(label->sizeThatFits(ui::Size{100, 0}).height, 72);
    screen().addSubview(label);
    const Picture picture = render();
    // Each 24-point band must hold more than 60 ink pixels, so a missing line fails on its own
    // band.
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(countPixels(picture, Rect(20, 100 + 24 * line, 100, 24), ink), 60) << "line " << line;
}

TEST_F(ScreenRendererTest, AnImageViewShowsItsPicturesColours) {
    struct Case {
        const char* kind;
        std::string bytes;
        int r, g, b;
        ui::Size size;
    };
    // 64 four-byte pixels for an 8 × 8 picture. These raw bytes have no header, so the case passes
    // the size to imageWithData explicitly.
    std::string rgba;
    for (int i = 0; i < 8 * 8; ++i)
        rgba += std::string("\x10\xA0\x50\xFF", 4);
    // The PNG's ARGB is opaque, so its expected colour is the value's own E0, 30, 20 channels.
    const Case cases[] = {
        {"png", solidPng(8, 8, 0xFFE03020), 0xE0, 0x30, 0x20, {}},
        {"jpeg", solidJpeg(8, 8, 30, 90, 200), 30, 90, 200, {}},
        // The pixels of a QR code's picture.
        {"rgba", rgba, 0x10, 0xA0, 0x50, ui::Size{8, 8}},
    };
    for (const auto& c : cases) {
        auto view = ui::ImageView::create(Rect(50, 300, 100, 80));
        view->setImage(ui::Image::imageWithData(c.bytes, c.size));
        screen().addSubview(view);
        const Picture picture = render();
        // The view covers x 50–150 and y 300–380. The checks probe its centre and a point 2 points
        // inside its top-left corner, so the picture must be stretched to fill the view. A point 5
        // points left of the view must stay white.
        EXPECT_TRUE(near(picture.pixelAtPoint(100, 340), c.r, c.g, c.b)) << c.kind;
        EXPECT_TRUE(near(picture.pixelAtPoint(52, 302), c.r, c.g, c.b)) << c.kind << ": fills the view";
        EXPECT_TRUE(near(picture.pixelAtPoint(45, 340), 255, 255, 255)) << c.kind << ": not beyond it";
        view->removeFromSuperview();
    }
}

TEST_F(ScreenRendererTest, APictureDamagedPastItsHeaderShowsAsBytesThatAreNoPicture) {
    // Pictures are measured from their headers; one whose header the encoder wrote is measured right.
    EXPECT_EQ(ImageStore::headerSize(solidJpeg(37, 21, 30, 90, 200)), (ui::Size{37, 21}));

    auto view = ui::ImageView::create(Rect(50, 300, 100, 80));
    screen().addSubview(view);
    // The reference is what an undecodable picture renders as.
    view->setImage(ui::Image::imageWithData("not a picture at all"));
    const Picture noPicture = render();
    // A PNG cut to its first 40 bytes still starts like a PNG but cannot be decoded. It must
    // render exactly like the non-picture, on the first render and on the next.
    view->setImage(ui::Image::imageWithData(solidPng(40, 40, 0xFFE03020).substr(0, 40)));
    EXPECT_EQ(render().pixels(), noPicture.pixels()) << "the frame that finds it damaged";
    EXPECT_EQ(render().pixels(), noPicture.pixels()) << "the frames after";
}

/// A picture whose left half is red and right half blue, in premultiplied ARGB.
std::string halvesPng(int w, int h) {
    // Columns below w / 2 are red 0xE0 and the rest are blue 0xE0, all opaque, so the split falls
    // exactly at the middle.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y * w + x)] = x < w / 2 ? 0xFFE00000 : 0xFF0000E0;
    }
    return Picture(w, h, 1, std::move(pixels)).pngBytes();
}

TEST_F(ScreenRendererTest, LargePicturesShrunkIntoTheirViewsKeepTheirLookFromFrameToFrame) {
    struct Case {
        const char* how;
        Rect frame;
        ui::View::ContentMode mode;
        bool clips;
    };
    // The picture is 4 pixels to each of the view's (2 pixels to a point).
    const Case cases[] = {
        {"on the pixel grid", Rect(50, 300, 100, 50), ui::View::ContentMode::ScaleToFill, false},
        {"off the pixel grid", Rect(50.25, 300.25, 100.5, 50.25), ui::View::ContentMode::ScaleToFill, false},
        {"filled and clipped", Rect(50, 300, 100, 50), ui::View::ContentMode::ScaleAspectFill, true},
    };
    // 800 × 200 pixels drawn into 100 × 50 points. With ScaleAspectFill the picture's 4:1 shape is
    // scaled to 200 × 50 points, centred, and clipped by 50 points each side. Its visible left and
    // right edges still fall in the red and blue halves.
    for (const auto& c : cases) {
        auto view = ui::ImageView::create(c.frame);
        view->contentMode = c.mode;
        view->setClipsToBounds(c.clips);
        view->setImage(ui::Image::imageWithData(halvesPng(800, 200)));
        screen().addSubview(view);
        const Picture first = render();
        // Probes 3 points inside the left and right edges and near the top, then 2 points outside
        // on three sides, which must stay white.
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.x() + 3, c.frame.midY()), 0xE0, 0, 0)) << c.how;
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.maxX() - 3, c.frame.midY()), 0, 0, 0xE0)) << c.how;
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.x() + 3, c.frame.y() + 1), 0xE0, 0, 0))
            << c.how << ": top";
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.midX(), c.frame.y() - 2), 255, 255, 255)) << c.how;
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.x() - 2, c.frame.midY()), 255, 255, 255)) << c.how;
        EXPECT_TRUE(near(first.pixelAtPoint(c.frame.maxX() + 2, c.frame.midY()), 255, 255, 255)) << c.how;
        // A second render must match the first pixel for pixel, so a shrunk picture kept between
        // frames must look the same as the one first drawn.
        EXPECT_TRUE(render() == first) << c.how << ": the next frame is the same";

        // A new picture in the same view is drawn, not the one kept for the old.
        view->setImage(ui::Image::imageWithData(solidPng(800, 200, 0xFF00C000)));
        // The solid green picture must replace the kept halves picture at both edges.
        const Picture changed = render();
        EXPECT_TRUE(near(changed.pixelAtPoint(c.frame.x() + 3, c.frame.midY()), 0, 0xC0, 0)) << c.how;
        EXPECT_TRUE(near(changed.pixelAtPoint(c.frame.maxX() - 3, c.frame.midY()), 0, 0xC0, 0)) << c.how;
        view->removeFromSuperview();
    }
}

// A 2:1 picture fit into a 100 × 100 view becomes 100 × 50 points, centred vertically at y 125–175
// on screen. The probes at 110 and 190 fall in the empty bands above and below it.
TEST_F(ScreenRendererTest, AspectFitLeavesTheRestOfTheViewEmpty) {
    auto view = ui::ImageView::create(Rect(0, 100, 100, 100));
    view->contentMode = ui::View::ContentMode::ScaleAspectFit;
    view->setImage(ui::Image::imageWithData(solidPng(20, 10, 0xFF2040E0)));
    screen().addSubview(view);
    const Picture picture = render();
    EXPECT_TRUE(near(picture.pixelAtPoint(50, 150), 0x20, 0x40, 0xE0));
    EXPECT_TRUE(near(picture.pixelAtPoint(50, 110), 255, 255, 255)) << "above the picture";
    EXPECT_TRUE(near(picture.pixelAtPoint(50, 190), 255, 255, 255)) << "below the picture";
}

TEST_F(ScreenRendererTest, HiddenOrTransparentViewsLeaveNoPixel) {
    struct Case {
        const char* how;
        std::function<void(ui::View& view, ui::View& parent)> apply;
    };
    const Case cases[] = {
        {"hidden", [](ui::View& v, ui::View&) { v.setHidden(true); }},
        {"alpha 0", [](ui::View& v, ui::View&) { v.setAlpha(0); }},
        {"inside a hidden view", [](ui::View&, ui::View& p) { p.setHidden(true); }},
        {"inside a transparent view", [](ui::View&, ui::View& p) { p.setAlpha(0); }},
    };
    // Each case checks the red square is drawn before its change, so the zero count afterwards
    // cannot pass just because nothing ever drew. The parent's transparent background leaves only
    // the square to see.
    for (const auto& c : cases) {
        auto parent = ui::View::create(Rect(0, 0, 375, 667));
        auto view = colouredView(Rect(100, 100, 80, 80), Color::redColor());
        parent->addSubview(view);
        screen().addSubview(parent);
        EXPECT_GT(countPixels(render(), Rect(100, 100, 80, 80), red), 0) << c.how << ": shown first";
        c.apply(*view, *parent);
        EXPECT_EQ(countPixels(render(), Rect(0, 0, 375, 667), red), 0) << c.how;
        parent->removeFromSuperview();
    }
}

TEST_F(ScreenRendererTest, HalfTransparentViewsBlendWithWhatIsBehind) {
    auto view = colouredView(Rect(100, 100, 80, 80), Color::redColor());
    view->setAlpha(0.5);
    screen().addSubview(view);
    // Red at alpha 0.5 over white gives 255 and 127.5 in the other two channels, checked as 255,
    // 128, 128 within 4.
    EXPECT_TRUE(near(render().pixelAtPoint(140, 140), 255, 128, 128, 4));
}

/// The contrast ratio of two opaque pixels (1 to 21; 4.5 reads as plain text).
double contrast(Rgba a, Rgba b) {
    // Both pixels are converted to relative luminance from 0–255 channels before taking the ratio.
    return vomo::test::contrastRatio(vomo::test::relativeLuminance255(a.red, a.green, a.blue),
                                     vomo::test::relativeLuminance255(b.red, b.green, b.blue));
}

TEST_F(ScreenRendererTest, ALightBlurIsAThinTintThatKeepsABarsOwnShade) {
    // Bars lay a light blur over their own ground: a black one stays dark enough for white text, a white
    // one stays white.
    auto barOn = [this](const Color& ground) {
        auto bar = colouredView(Rect(0, 618, 375, 49), ground);
        bar->addSubview(ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light, bar->bounds()));
        screen().addSubview(bar);
        // The probe at (200, 640) lies inside the 49-point bar at y 618–667.
        const Rgba shade = render().pixelAtPoint(200, 640);
        bar->removeFromSuperview();
        return shade;
    };
    const Rgba onBlack = barOn(Color::blackColor());
    // The shade on black must reach the 4.5 contrast against white that plain white text needs.
    // Its red value is printed on failure.
    EXPECT_GE(contrast(onBlack, Rgba{255, 255, 255, 255}), 4.5) << int(onBlack.red);
    EXPECT_TRUE(near(barOn(Color::whiteColor()), 255, 255, 255, 8));
}

/// How many points wide the step between the shades at `left` and `right` along the row at `y` is: the
/// points whose red lies between 10% and 90% of the way from the one to the other.
double stepWidth(const Picture& picture, double y, double left, double right) {
    // The shades at the two end points fix 0% and 100%. Every pixel between them on the row whose
    // red falls strictly between 10% and 90% of the way counts. The count divided by the scale
    // gives points. For example, black to white at scale 2 counts reds from about 26 to 229, and
    // 30 such pixels make 15 points.
    const int from = picture.pixelAtPoint(left, y).red;
    const int to = picture.pixelAtPoint(right, y).red;
    const double scale = picture.scale();
    int between = 0;
    for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
        const double way = (picture.pixel(x, static_cast<int>(y * scale)).red - from) / double(to - from);
        between += way > 0.1 && way < 0.9 ? 1 : 0;
    }
    return between / scale;
}

TEST_F(ScreenRendererTest, ABlurViewSpreadsWhatLiesUnderItAndKeepsItsOwnViewsSharp) {
    // Black on the left half, white on the right: a sharp upright edge at x = 187.5, from y 300 to 420. A
    // blur view across it from y 330 to 390 holds a black square of its own.
    struct Case {
        const char* how;
        double alpha;
        double parentAlpha;
    };
    const Case cases[] = {
        {"in place", 1, 1}, {"at partial alpha", 0.9, 1}, {"in a half-transparent view", 1, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto dark = colouredView(Rect(0, 300, 187.5, 120), Color::blackColor());
        screen().addSubview(dark);
        auto parent = ui::View::create(Rect(0, 330, 375, 60));
        parent->setAlpha(c.parentAlpha);
        auto blur = ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light, parent->bounds());
        blur->setAlpha(c.alpha);
        blur->contentView().addSubview(colouredView(Rect(300, 20, 20, 20), Color::blackColor()));
        parent->addSubview(blur);
        screen().addSubview(parent);
        const Picture picture = render();
        // Outside the view the edge stays sharp; under it the step spreads over tens of points.
        EXPECT_LE(stepWidth(picture, 310, 20, 355), 1);
        EXPECT_GE(stepWidth(picture, 360, 20, 355), 15);
        // The view's own square is drawn over the blur, sharp: black inside (as far as its alpha lets the
        // white under it through), its edge within a point.
        const int through = static_cast<int>(255 * (1 - c.alpha * c.parentAlpha));
        EXPECT_TRUE(near(picture.pixelAtPoint(310, 360), through, through, through, 4));
        // The square sits at x 300–320 and y 350–370 on screen. From its inside at 310 to 355, the
        // step to the blurred white must be within a point.
        EXPECT_LE(stepWidth(picture, 360, 310, 355), 1);
        parent->removeFromSuperview();
        dark->removeFromSuperview();
    }
}

TEST_F(ScreenRendererTest, AHalfTransparentViewBlendsWhatItsSubviewsDrawBeyondItsBounds) {
    // The group a half-transparent view is drawn into is cut to what its views can draw on: whatever
    // they draw outside the view's own box must still show, blended.
    struct Case {
        const char* what;
        ui::Point probe;
        std::function<void(ui::View& parent)> fill;
    };
    const Case cases[] = {
        {"a child beyond its bounds",
         {60, 60},
         [](ui::View& p) { p.addSubview(colouredView(Rect(-60, -60, 40, 40), Color::redColor())); }},
        {"a grandchild beyond both",
         {215, 215},
         [](ui::View& p) {
             auto child = ui::View::create(Rect(0, 0, 20, 20));
             child->addSubview(colouredView(Rect(100, 100, 30, 30), Color::redColor()));
             p.addSubview(child);
         }},
        {"a picture wider than its image view",
         {30, 110},
         [](ui::View& p) {
             auto image = ui::ImageView::create(Rect(0, 0, 20, 20));
             image->contentMode = ui::View::ContentMode::Center;
             image->setImage(ui::Image::imageWithData(solidPng(200, 20, 0xFFFF0000)));
             p.addSubview(image);
         }},
    };
    // Parent at (100, 100). The child at (−60, −60) lands at 40–80, probed at 60. The grandchild
    // at (100, 100) inside a child at the origin lands at 200–230, probed at 215. The 200-point
    // picture centred in a 20-point view overhangs 90 points each side, running from x 10 to 210,
    // probed at (30, 110).
    for (const auto& c : cases) {
        auto parent = ui::View::create(Rect(100, 100, 80, 80));
        c.fill(*parent);
        screen().addSubview(parent);
        EXPECT_TRUE(near(render().pixelAtPoint(c.probe.x, c.probe.y), 255, 0, 0)) << c.what << ": opaque";
        parent->setAlpha(0.5);
        // At alpha 0.5 each probe must show red blended half with the white behind, as in the
        // plain blending test.
        EXPECT_TRUE(near(render().pixelAtPoint(c.probe.x, c.probe.y), 255, 128, 128, 4)) << c.what;
        parent->removeFromSuperview();
    }
}

TEST_F(ScreenRendererTest, AClippedChildLeavesNothingOutsideItsParent) {
    auto parent = colouredView(Rect(50, 50, 100, 100), Color::whiteColor());
    // The child covers 30–230 on screen, spilling 20 points before the parent and 80 past it.
    auto child = colouredView(Rect(-20, -20, 200, 200), Color::redColor());
    parent->addSubview(child);
    screen().addSubview(parent);
    EXPECT_GT(countPixels(render(), Rect(50, 50, 100, 100), red, true), 0) << "unclipped, it spills";
    parent->setClipsToBounds(true);
    const Picture clipped = render();
    EXPECT_EQ(countPixels(clipped, Rect(50, 50, 100, 100), red, true), 0);
    // Clipped, the red fills exactly the parent's 100 × 100 points, which at scale 2 is 200 × 200
    // pixels.
    EXPECT_EQ(countPixels(clipped, Rect(50, 50, 100, 100), red), 200L * 200L);
    // Rounded corners clip their corners too.
    parent->layer().cornerRadius = 20;
    const Picture rounded = render();
    // With a 20-point radius, the point one point in from the corner lies outside the rounded
    // shape, so it shows the screen's white. The centre stays red.
    EXPECT_TRUE(near(rounded.pixelAtPoint(51, 51), 255, 255, 255));
    EXPECT_TRUE(red(rounded.pixelAtPoint(100, 100)));
}

/// Twenty rows of 44 points, each row's cell a colour of its own.
class Rows : public ui::TableViewDataSource {
  public:
    long numberOfRowsInSection(ui::TableView&, long) override { return 20; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             ui::IndexPath path) override {
        // Cells are reused when the table has one to give back and created otherwise. Either way
        // the colour is set for the row each time, since a reused cell keeps its old colour.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
        cell->setBackgroundColor(path.row % 2 == 0 ? Color::redColor() : Color::blueColor());
        return cell;
    }
};

/// The first row of pixels, from `fromY` down along x = 100 points, that is red after a blue one.
int redAfterBlue(const Picture& picture, int fromY) {
    // Scans pixel column 200, which is 100 points at scale 2, from pixel row fromY down. It
    // returns the first red row met after any blue one, or −1 if there is none. Requiring the blue
    // first skips red at the very top.
    bool blue = false;
    for (int y = fromY; y < picture.height(); ++y) {
        const Rgba p = picture.pixel(200, y);
        if (p.blue > 200 && p.red < 60)
            blue = true;
        else if (blue && red(p))
            return y;
    }
    return -1;
}

TEST_F(ScreenRendererTest, ATableScrolledByNPointsDrawsItsRowsNPointsHigher) {
    Rows rows;
    auto table = ui::TableView::create(Rect(0, 64, 375, 603));
    table->setDataSource(&rows);
    screen().addSubview(table);
    table->reloadData();
    const int before = redAfterBlue(render(), 64 * 2);
    // Rows are 44 points, so row 2, the first red after a blue row, starts 88 points into the
    // table. In pixels that is (64 + 88) × 2 = 304.
    ASSERT_EQ(before, (64 + 88) * 2) << "row 2 starts 88 points down the table";
    table->setContentOffset(ui::Point{0, 30});
    const int after = redAfterBlue(render(), 64 * 2);
    // Scrolling 30 points moves that boundary up by 60 pixels.
    EXPECT_EQ(after, before - 30 * 2);
    table->setContentOffset(ui::Point{0, 0});
    // The table is handed rows by raw pointer. Clearing it before the local rows goes out of scope
    // keeps the table from holding a pointer to an object that no longer exists.
    table->setDataSource(nullptr);
}

TEST_F(ScreenRendererTest, APlainTablesSectionTitleFloatsOverItsRowsAtTheTop) {
    class Titled : public Rows {
      public:
        std::optional<std::string> titleForHeaderInSection(ui::TableView&, long) override {
            return std::string("搜索历史");
        }
    } rows;
    auto table = ui::TableView::create(Rect(0, 64, 375, 603));
    table->setDataSource(&rows);
    screen().addSubview(table);
    table->reloadData();
    // Scrolled 100 points, the rows run under the table's top, where the title must cover them.
    table->setContentOffset(ui::Point{0, 100});
    const Picture picture = render();
    const auto rowColour = [](Rgba p) { return red(p) || (p.blue > 200 && p.red < 60); };
    // The 22-point band of the title across the table's top, over the rows scrolled under it.
    EXPECT_EQ(countPixels(picture, Rect(0, 64, 375, 22), rowColour), 0);
    EXPECT_GT(countPixels(picture, Rect(0, 86, 375, 22), rowColour), 0);
    table->setDataSource(nullptr);
}

TEST_F(ScreenRendererTest, AnAlertDarkensTheRestOfTheScreen) {
    // The pixel is read before the alert so the darkening is measured against the same point. Red
    // and blue must each drop by more than 60.
    const Rgba before = render().pixelAtPoint(10, 10);
    ui::AlertView::create("温馨提示", "请正确填写收货人手机号", {}, "知道了")->show();
    const Picture picture = render();
    const Rgba after = picture.pixelAtPoint(10, 10);
    EXPECT_LT(after.red, before.red - 60);
    EXPECT_LT(after.blue, before.blue - 60);
    // The alert itself stays light, with its texts on it.
    EXPECT_GT(picture.pixelAtPoint(187.5, 333.5).red, 200);
}

TEST_F(ScreenRendererTest, TheSameScreenGivesTheSamePixelsTwice) {
    auto label = ui::Label::create(Rect(20, 80, 300, 40));
    label->setText("今日特价 ￥9.90");
    screen().addSubview(label);
    auto image = ui::ImageView::create(Rect(20, 140, 60, 60));
    image->setImage(ui::Image::imageNamed("商品图片"));
    screen().addSubview(image);
    auto button = ui::Button::create(ui::Button::ButtonType::System, Rect(20, 220, 200, 44));
    button->setTitle("加入购物车", ui::Control::Normal);
    button->setImage(ui::Image::imageNamed("add"), ui::Control::Normal);
    screen().addSubview(button);
    // Two renders of an unchanged screen holding text, a named image and a button with title and
    // image must compare equal.
    EXPECT_EQ(render(), render());
}

TEST_F(ScreenRendererTest, TheNavigationBarShowsItsTitleAndItsBackgroundUnderTheStatusBar) {
    auto first = std::make_shared<ui::ViewController>();
    first->setTitle("收货地址");
    auto second = std::make_shared<ui::ViewController>();
    second->setTitle("新增收货地址");
    second->view()->setBackgroundColor(Color::redColor());
    auto stack = std::make_shared<ui::NavigationController>(first);
    window->setRootViewController(stack);
    stack->pushViewController(second, false);
    const Picture picture = render();
    // The bar's grey runs from the top of the screen to its hairline at 64; the screen's red below.
    EXPECT_TRUE(near(picture.pixelAtPoint(300, 5), 247, 247, 247, 4));
    EXPECT_TRUE(red(picture.pixelAtPoint(300, 100)));
    const Rect title = stack->navigationBar()->titleFrame();
    // The title is checked in the 44-point bar band from y 20 to 64 and must have more than 100
    // dark pixels.
    EXPECT_GT(
        countPixels(picture, Rect(title.x(), 20, title.width(), 44), [](Rgba p) { return p.red < 100; }),
        100);
    // The back button's arrow and title, in the platform's blue.
    auto back = stack->navigationBar()->backButtonFrame();
    // On the second screen of the stack the bar has a back button. Its band must hold more than 50
    // blue pixels.
    ASSERT_TRUE(back);
    EXPECT_GT(countPixels(picture, Rect(back->x(), 20, back->width(), 44),
                          [](Rgba p) { return p.blue > 200 && p.red < 80; }),
              50);
}

TEST_F(ScreenRendererTest, TheTabBarShowsOnTheFirstScreenOfATabWithItsBadge) {
    auto home = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    home->tabBarItem().title = "首页";
    home->topViewController()->view()->setBackgroundColor(Color::whiteColor());
    auto cart = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    cart->tabBarItem().title = "购物车";
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({home, cart});
    window->setRootViewController(tabs);
    // The bar spans the bottom 49 points. With a white first screen and no badge, there is no red
    // in it.
    const Rect bar(0, 667 - 49, 375, 49);
    EXPECT_EQ(countPixels(render(), bar, red), 0);
    cart->tabBarItem().setBadgeValue("3");
    const Picture badged = render();
    // The cart is the second of two tabs, so its badge is looked for in the right half, within the
    // bar's top 25 points.
    EXPECT_GT(countPixels(badged, Rect(187.5, 667 - 49, 187.5, 25), red), 20)
        << "the badge, over the cart's tab";
    EXPECT_GT(countPixels(badged, bar, ink), 200) << "icons and titles";
    // A screen pushed onto the tab has the whole screen.
    auto pushed = std::make_shared<ui::ViewController>();
    pushed->view()->setBackgroundColor(Color::redColor());
    home->pushViewController(pushed, false);
    // The pushed red screen fills the whole bar area: 375 × 2 by 49 × 2 pixels are all red.
    EXPECT_EQ(countPixels(render(), bar, red), 375L * 2 * 49 * 2);
}

TEST_F(ScreenRendererTest, AFieldShowsItsPlaceholderThenItsTextWithACaretOverTheKeyboard) {
    auto field = ui::TextField::create(Rect(20, 100, 300, 40));
    field->placeholder = "收货人手机号";
    field->borderStyle = ui::TextField::BorderStyle::RoundedRect;
    screen().addSubview(field);
    const auto grey = [](Rgba p) { return p.red < 230 && p.red > 120 && std::abs(p.red - p.blue) < 20; };
    EXPECT_GT(countPixels(render(), field->frame(), grey), 40) << "the placeholder, in grey";
    const auto keyboardGrey = [](Rgba p) { return near(p, 209, 212, 217, 3); };
    // Before the field is tapped, no pixel in the keyboard's area has the keyboard's grey.
    EXPECT_EQ(countPixels(render(), Rect(0, 667 - 216, 375, 216), keyboardGrey), 0);

    field->tap();
    field->typeText("138");
    const Picture editing = render();
    // In pixels the area is 750 × 432, so more than 375 × 216 grey pixels means more than a
    // quarter of it.
    EXPECT_GT(countPixels(editing, Rect(0, 667 - 216, 375, 216), keyboardGrey), 375L * 216) << "the keyboard";
    // The caret, in the platform's blue, just after the text.
    const double textEnd = 20 + 7 + ui::TextMetric::widthOfText("138", field->font);
    // A 16-point window starting 6 points before the measured end of the text must hold more than
    // 10 blue pixels.
    EXPECT_GT(countPixels(editing, Rect(textEnd - 6, 100, 16, 40),
                          [](Rgba p) { return p.blue > 200 && p.red < 60; }),
              10);
    // Ending the edit puts away the keyboard this test brought up.
    field->resignFirstResponder();
}

TEST_F(ScreenRendererTest, EmojiInATextDrawInColourFromTheEmojiFont) {
    // A buyer's message with emoji among the CJK text: the CJK font has no emoji, and a missing glyph
    // draws as a grey box.
    auto label = ui::Label::create(Rect(20, 200, 300, 40));
    label->font = ui::Font::systemFontOfSize(24);
    label->setText("请放门口🍉👍");
    screen().addSubview(label);
    const Picture picture = render();
    // The black CJK text has none of these colours.
    const Rect emoji = label->frame();
    const auto watermelonRed = [](Rgba p) {
        return p.red > 180 && p.red - p.green > 80 && p.red - p.blue > 70;
    };
    const auto rindGreen = [](Rgba p) { return p.green - p.red > 20 && p.green - p.blue > 50; };
    const auto thumbYellow = [](Rgba p) { return p.red > 200 && p.green > 140 && p.blue < 90; };
    // Each colour test requires a channel balance that black text and its grey smoothing cannot
    // meet, so only coloured emoji glyphs satisfy them.
    EXPECT_GT(countPixels(picture, emoji, watermelonRed), 20);
    EXPECT_GT(countPixels(picture, emoji, rindGreen), 20);
    EXPECT_GT(countPixels(picture, emoji, thumbYellow), 40);
}

TEST_F(ScreenRendererTest, AWebPageFillingItsScreenStartsBelowTheNavigationBar) {
    // A sign-on page's heading and its error line, laid out from the top of a screen the bar covers.
    auto page = std::make_shared<ui::ViewController>();
    auto web = ui::WebView::create(page->view()->bounds());
    page->view()->addSubview(web);
    auto stack = std::make_shared<ui::NavigationController>(page);
    window->setRootViewController(stack);
    // Pending transitions are finished before the page loads, so the web view lays out in its
    // final place under the bar.
    ui::ViewController::finishPendingTransitions();
    web->loadHTMLString("<h1>会员登录</h1><p>手机号或密码错误</p>", "http://127.0.0.1/");
    // Rendering waits, up to the limit of 5, until the page reports text, so the checks run
    // against the loaded page.
    ASSERT_TRUE(runUntil([&] { return !web->pageText().empty(); }, 5));
    const Picture picture = render();
    // Below the bar's hairline: both lines of the page, in ink.
    EXPECT_GT(countPixels(picture, Rect(0, 66, 375, 36), ink), 200) << "the heading";
    EXPECT_GT(countPixels(picture, Rect(0, 102, 375, 30), ink), 100) << "the error";
    // The inset of 64 is the 20-point status band plus the 44-point bar, which is what moves the
    // page's start below the bar.
    EXPECT_EQ(web->contentInset().top, 64);
}

}  // namespace
}  // namespace platform::render
