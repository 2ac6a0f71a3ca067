/*
 * Checks two paths for image names: iconForName, which maps a name to one of the built-in Icon
 * shapes or to Icon::None, and what an ImageView draws for a name with no artwork. The first case
 * needs only the mapping table; the second uses RenderTest's window and renderer, adds two views
 * to the white screen, renders once and counts pixels by colour inside and around each view's
 * frame.
 */
#include "platform/render/Icons.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTest.h"

namespace platform::render {
namespace {

TEST(IconsTest, NamesThatSayWhatTheyShowGetAnIcon) {
    struct Case {
        const char* name;
        Icon icon;
    };
    // Names come in many spellings: lower and mixed case, underscores, prefixes and suffixes,
    // non-Latin script. A trailing "2" on the same stem gives EmptyCircle, not CheckedCircle, and
    // names that show no symbol map to None.
    const Case cases[] = {
        {"add", Icon::Plus},
        {"reduce", Icon::Minus},
        {"locationicon", Icon::Pin},
        {"redPin_lift", Icon::Pin},
        {"个人中心_箭头", Icon::ChevronRight},
        {"downarrow", Icon::ChevronDown},
        {"arrow_up", Icon::ChevronUp},
        {"选择", Icon::CheckedCircle},
        {"选择2", Icon::EmptyCircle},
        {"search_icon", Icon::Search},
        {"购物车图标", Icon::Cart},
        {"ic_share", Icon::Share},
        {"客服消息", Icon::Message},
        {"个人中心_头像", Icon::Person},
        {"star_full", Icon::Star},
        {"个人中心_背景", Icon::None},
        {"Ad1", Icon::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iconForName(c.name), c.icon) << c.name;
}

class NamedImageTest : public RenderTest {};

// Names without artwork: the stand-in drawn in code.
TEST_F(NamedImageTest, AnIconIsDrawnInTheTintAndAnUnknownNameAsALabelledPlaceholder) {
    auto icon = ui::ImageView::create(ui::Rect(20, 100, 40, 40));
    icon->setImage(ui::Image::imageNamed("add_without_artwork"));
    icon->tintColor = ui::Color::redColor();
    screen().addSubview(icon);
    auto unknown = ui::ImageView::create(ui::Rect(100, 100, 160, 90));
    unknown->setImage(ui::Image::imageNamed("商品大图"));
    screen().addSubview(unknown);
    const Picture picture = render();

    const auto red = [](Rgba p) { return p.red > 200 && p.green < 80; };
    // The frame is 40 by 40 points, 6400 pixels at the default 2×, so more than 40 red pixels
    // means the icon was drawn in the tint.
    EXPECT_GT(countPixels(picture, icon->frame(), red), 40);
    // The frame grown by one point on every side, counted outside, must hold no red: the icon
    // stays within its view.
    EXPECT_EQ(countPixels(picture, icon->frame().insetBy(-1, -1), red, true), 0);
    // The placeholder: a light grey panel over the whole view, with darker type in it.
    const auto panel = [](Rgba p) { return p.red == 232 && p.green == 232 && p.blue == 236; };
    // 160 × 90 points is 57600 pixels at 2×; 8/10 of that is 46080, so the panel colour must cover
    // over 80% of the view.
    EXPECT_GT(countPixels(picture, unknown->frame(), panel), 160L * 90 * 4 * 8 / 10);
    EXPECT_GT(countPixels(picture, unknown->frame(), [](Rgba p) { return p.red < 180; }), 30);
}

}  // namespace
}  // namespace platform::render
