// How the app's own controls come out in the driver's pictures: the renderer with the app's artwork.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/Account/MyMelaUserInfoCell.h"
#include "app/Common/LPLabel.h"
#include "app/Common/VomoCustomStepper.h"
#include "platform/foundation/Screen.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetric.h"
#include "tests/support/Contrast.h"
#include "tests/support/LoopTest.h"
#include "tests/tools/vomo/PictureReading.h"

namespace vomo::test {
namespace {

using platform::render::Picture;
using platform::render::Rgba;
using platform::ui::Color;
using platform::ui::Rect;

bool inkOnWhite(Rgba p) {
    return p.red < 200 || p.green < 200 || p.blue < 200;
}

class AppViewPicturesTest : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        platform::foundation::Screen::reset();
        ground->setBackgroundColor(Color::whiteColor());
    }
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    /// `view` drawn on a white ground at its frame, at 2 pixels to the point.
    Picture draw(const std::shared_ptr<platform::ui::View>& view) {
        ground->addSubview(view);
        Picture picture = renderer.renderView(*ground, 2);
        view->removeFromSuperview();
        return picture;
    }
    /// How many points of the row of pixels at `y` (points), from `x0` to `x1`, `pick` accepts.
    static int pointsAlong(const Picture& picture, double y, double x0, double x1, bool (*pick)(Rgba)) {
        int count = 0;
        for (double x = x0; x < x1; x += 1)
            count += pick(picture.pixelAtPoint(x + 0.5, y)) ? 1 : 0;
        return count;
    }

    std::shared_ptr<platform::ui::View> ground = platform::ui::View::create(Rect(0, 0, 375, 200));
    platform::render::ScreenRenderer renderer;
};

TEST_F(AppViewPicturesTest, AStruckPriceHasItsLineAcrossTheWholeText) {
    // The list price beside a sale price, as the goods detail, the collection and the sale lists show it.
    struct Case {
        platform::ui::TextAlignment alignment;
        std::optional<Color> strike;
    };
    const Case cases[] = {{platform::ui::TextAlignment::Left, Color::lightGrayColor()},
                          {platform::ui::TextAlignment::Center, std::nullopt},
                          {platform::ui::TextAlignment::Right, Color::lightGrayColor()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto price = LPLabel::create(Rect(40, 50, 160, 20));
        price->font = platform::ui::Font::systemFontOfSize(13);
        price->textColor = Color::lightGrayColor();
        price->textAlignment = c.alignment;
        price->setStrikeThroughColor(c.strike);
        price->setText("¥15.00");
        const Picture picture = draw(price);
        ASSERT_TRUE(price->strikeLine());
        const Rect line = *price->strikeLine();
        const double width = platform::ui::TextMetric::widthOfText("¥15.00", price->font);
        EXPECT_NEAR(line.width(), width, 0.5);
        // The whole text's width is inked along the line's row, and hardly more: not the label's width.
        const double y = 50 + line.minY() + 0.25;
        EXPECT_GE(pointsAlong(picture, y, 40 + line.minX(), 40 + line.maxX(), inkOnWhite),
                  static_cast<int>(line.width()) - 1);
        EXPECT_LE(pointsAlong(picture, y, 0, 375, inkOnWhite), static_cast<int>(line.width()) + 4);
    }
    // Without its strike the label is a plain text: its middle row is not inked across.
    auto plain = LPLabel::create(Rect(40, 50, 160, 20));
    plain->font = platform::ui::Font::systemFontOfSize(13);
    plain->setStrikeThroughEnabled(false);
    plain->setText("¥15.00");
    const double width = platform::ui::TextMetric::widthOfText("¥15.00", plain->font);
    EXPECT_LT(pointsAlong(draw(plain), 60.25, 40, 40 + width, inkOnWhite), static_cast<int>(width) - 4);
}

TEST_F(AppViewPicturesTest, TheStepperShowsAMinusBar) {
    auto stepper = VomoCustomStepper::create(Rect(20, 40, 130, 35));
    stepper->setType(1);
    const Picture picture = draw(stepper);
    Rect sign = stepper->reduceImgView->convertRectToView(stepper->reduceImgView->bounds(), stepper.get());
    sign.origin.x += stepper->frame().minX();
    sign.origin.y += stepper->frame().minY();
    ASSERT_EQ(sign.width(), 16);
    // A bar across most of the sign's 16 points, not a dot in its middle.
    EXPECT_GE(pointsAlong(picture, sign.midY(), sign.minX(), sign.maxX(), inkOnWhite), 12);
}

TEST_F(AppViewPicturesTest, TheMyCentresChevronStandsOutOnTheRedHeaderAsTheNameDoes) {
    auto header = std::make_shared<MyMelaUserInfoCell>("MyMelaUserInfoCell");
    header->setFrame(Rect(0, 0, 375, 120));
    header->nameLbl->setText("13900139000");
    const Picture picture = draw(header);
    // The best contrast of any point in `rect` with the header's ground at its top-left corner.
    auto standsOut = [&picture](const Rect& rect) {
        const Rgba around = picture.pixelAtPoint(rect.minX() + 0.5, rect.minY() + 0.5);
        double best = 1;
        for (double y = rect.minY(); y < rect.maxY(); y += 0.5) {
            for (double x = rect.minX(); x < rect.maxX(); x += 0.5)
                best = std::max(best, contrastRatio(PictureReading::luminance(picture.pixelAtPoint(x, y)),
                                                    PictureReading::luminance(around)));
        }
        return best;
    };
    const double name = standsOut(header->nameLbl->frame());
    ASSERT_GT(name, 2);
    EXPECT_GE(standsOut(header->loginBtn->frame()), name * 0.8);
}

}  // namespace
}  // namespace vomo::test
