/*
 * Tests a five-star rating bar made of two layers: bottomView holds empty stars, and a clipping
 * topView holds filled stars at the same frames, so topView's width decides how many show.
 * recognizer() finds the bar's tap or pan recogniser by dynamic_cast, and tapAt taps at height 7.
 * filledStars counts only stars that lie wholly inside topView's width, allowing a 1e-6 rounding
 * slack. fromInterfaceFile builds a bar directly and calls awakeFromNib, a second setup path with
 * its own geometry.
 */
#include "app/Mall/QKB2CRatingBar.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;
using vomo::QKB2CRatingBar;

class QKB2CRatingBarTest : public vomo::test::LoopTest {
  protected:
    template <class Recognizer>
    static Recognizer& recognizer(QKB2CRatingBar& bar) {
        for (const auto& r : bar.gestureRecognizers()) {
            if (auto* found = dynamic_cast<Recognizer*>(r.get()))
                return *found;
        }
        // Throwing when the recogniser is missing fails the test instead of returning a bad
        // reference.
        throw std::logic_error("no such recogniser");
    }
    static void tapAt(QKB2CRatingBar& bar, double x) {
        recognizer<platform::ui::TapGestureRecognizer>(bar).simulateTap(Point{x, 7});
    }
    /// How many filled stars show: those wholly inside the filled view.
    static int filledStars(const QKB2CRatingBar& bar) {
        int shown = 0;
        for (const auto& star : bar.topView->subviews()) {
            if (star->frame().maxX() <= bar.topView->frame().width() + 1e-6)
                ++shown;
        }
        return shown;
    }
    static std::shared_ptr<QKB2CRatingBar> fromInterfaceFile() {
        auto bar = std::make_shared<QKB2CRatingBar>(Rect(10, 10, 100, 14));
        bar->awakeFromNib();
        return bar;
    }
};

TEST_F(QKB2CRatingBarTest, BarFromAFrameHasSevenSlotsAndNoFilledStar) {
    auto bar = QKB2CRatingBar::create(Rect(20, 40, 140, 14));
    // A 140-wide bar gets starWidth 20, which is 140 / 7: one spare slot on each side of the five
    // stars.
    EXPECT_EQ(bar->starWidth, 20);
    EXPECT_EQ(bar->starNumber(), 0);
    EXPECT_TRUE(bar->enableInteractive);
    EXPECT_EQ(bar->backgroundColor(), Color::whiteColor());
    EXPECT_EQ(bar->bottomView->frame(), Rect(0, 0, 140, 14));
    EXPECT_EQ(bar->topView->frame(), Rect());
    EXPECT_TRUE(bar->topView->clipsToBounds());
    EXPECT_FALSE(bar->topView->userInteractionEnabled);
    EXPECT_FALSE(bar->bottomView->userInteractionEnabled);
    ASSERT_EQ(bar->bottomView->subviews().size(), 5u);
    ASSERT_EQ(bar->topView->subviews().size(), 5u);
    // The star side is 80 % of starWidth, computed through float here just as the test expects it.
    const double side = 20 * static_cast<double>(0.8f);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto* empty = dynamic_cast<platform::ui::ImageView*>(bar->bottomView->subviews()[i].get());
        const auto* filled = dynamic_cast<platform::ui::ImageView*>(bar->topView->subviews()[i].get());
        ASSERT_TRUE(empty && filled);
        // Star i is centred in slot i + 1: 30, 50 and so on up to 110.
        EXPECT_EQ(empty->center(), (Point{30.0 + 20.0 * static_cast<double>(i), 7}));
        EXPECT_EQ(empty->bounds().size, (platform::ui::Size{side, side}));
        EXPECT_EQ(filled->frame(), empty->frame());
        EXPECT_EQ(empty->image()->name(), "bt_star_a");
        EXPECT_EQ(filled->image()->name(), "bt_star_b");
    }
    EXPECT_EQ(filledStars(*bar), 0);
}

TEST_F(QKB2CRatingBarTest, TapsCountWholeSlotsUpToFive) {
    struct Case {
        double width;
        double x;
        std::int64_t stars;
        double filledWidth;
        int filledStars;
    };
    // A tap counts slot = floor(x / starWidth). The rating is the slot, capped at 5, while the
    // filled width is (slot + 1) × starWidth with no cap. So 130 / 20 gives slot 6, 5 stars and
    // width 140, and x 5 gives slot 0 with width 20, too narrow for the first star.
    const Case cases[] = {
        {140, 65, 3, 80, 3}, {140, 130, 5, 140, 5}, {140, 5, 0, 20, 0},
        {70, 35, 3, 40, 3},  {70, 69, 5, 70, 5},
    };
    for (const Case& c : cases) {
        auto bar = QKB2CRatingBar::create(Rect(0, 0, c.width, 14));
        tapAt(*bar, c.x);
        SCOPED_TRACE(std::to_string(c.width) + " wide, tap at " + std::to_string(c.x));
        EXPECT_EQ(bar->starNumber(), c.stars);
        EXPECT_EQ(bar->topView->frame(), Rect(0, 0, c.filledWidth, 14));
        EXPECT_EQ(filledStars(*bar), c.filledStars);
    }
}

TEST_F(QKB2CRatingBarTest, DragsMoveTheRatingOnlyWhenTheSlotChangesAndStayWithinFive) {
    auto bar = QKB2CRatingBar::create(Rect(0, 0, 140, 14));
    tapAt(*bar, 65);
    auto& pan = recognizer<platform::ui::PanGestureRecognizer>(*bar);
    // Pan moves give the offset from the point where the pan began, so 65 plus 65 is x 130.
    ASSERT_TRUE(pan.beginPan(Point{65, 7}));
    pan.movePan(Point{65, 0});  // to x 130: slot 6 is past the stars
    EXPECT_EQ(bar->starNumber(), 3);
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 80, 14));
    pan.movePan(Point{-20, 0});  // to x 45: slot 2
    EXPECT_EQ(bar->starNumber(), 2);
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 60, 14));
    // Within the same slot the filled view is left alone.
    bar->topView->setFrame(Rect(0, 0, 1, 14));
    pan.movePan(Point{-25, 0});
    pan.movePan(Point{-21, 0});
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 1, 14));
    pan.movePan(Point{-5, 0});  // to x 60: slot 3
    pan.endPan();
    EXPECT_EQ(bar->starNumber(), 3);
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 80, 14));
}

TEST_F(QKB2CRatingBarTest, BarFromAnInterfaceFileStartsWithFiveFilledStars) {
    platform::foundation::LogCapture log;
    auto bar = fromInterfaceFile();
    EXPECT_EQ(log.count("RatingBar->awakeFromNib bounds :{{0, 0}, {100, 14}}"), 1);
    // This path logs the bounds once and gives starWidth 18 with both layers 90 = 5 × 18 wide, so
    // there are no spare slots.
    EXPECT_EQ(bar->starWidth, 18);
    EXPECT_EQ(bar->bottomView->frame(), Rect(0, 0, 90, 14));
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 90, 14));
    ASSERT_EQ(bar->topView->subviews().size(), 5u);
    // The star side is 11.4, computed through float.
    const double side = static_cast<double>(11.4f);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& filled = bar->topView->subviews()[i];
        EXPECT_EQ(filled->center(), (Point{9.0 + 18.0 * static_cast<double>(i), 7}));
        EXPECT_EQ(filled->bounds().size, (platform::ui::Size{side, side}));
        EXPECT_EQ(dynamic_cast<platform::ui::ImageView&>(*filled).image()->name(), "qkb2c_星级1");
    }
    // The bar starts at rating 0 while showing all five filled stars. Setting 0 leaves it that
    // way.
    EXPECT_EQ(bar->starNumber(), 0);
    EXPECT_EQ(filledStars(*bar), 5);
    bar->setStarNumber(0);
    EXPECT_EQ(filledStars(*bar), 5);
    bar->setStarNumber(2);
    EXPECT_EQ(bar->starNumber(), 2);
    // Rating 2 gives a width of 54 = (2 + 1) × 18, which shows three filled stars.
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 54, 14));
    EXPECT_EQ(filledStars(*bar), 3);
}

TEST_F(QKB2CRatingBarTest, WithInteractionOffTapsAndDragsChangeNothing) {
    auto bar = QKB2CRatingBar::create(Rect(0, 0, 140, 14));
    bar->setStarNumber(2);
    // The rating of 2, with width 60 = 3 × 20, was set before interaction was switched off.
    // Neither the tap nor the pan may change it.
    bar->enableInteractive = false;
    tapAt(*bar, 110);
    auto& pan = recognizer<platform::ui::PanGestureRecognizer>(*bar);
    pan.beginPan(Point{90, 7});
    pan.movePan(Point{-60, 0});
    pan.endPan();
    EXPECT_EQ(bar->starNumber(), 2);
    EXPECT_EQ(bar->topView->frame(), Rect(0, 0, 60, 14));
}

TEST_F(QKB2CRatingBarTest, BarWithNoWidthIgnoresTouches) {
    // With zero width, touches leave the rating at 0 and the filled view empty.
    auto bar = QKB2CRatingBar::create(Rect(0, 0, 0, 14));
    tapAt(*bar, 0);
    auto& pan = recognizer<platform::ui::PanGestureRecognizer>(*bar);
    pan.beginPan(Point{0, 7});
    pan.endPan();
    EXPECT_EQ(bar->starNumber(), 0);
    EXPECT_EQ(bar->topView->frame(), Rect());
}

TEST_F(QKB2CRatingBarTest, ViewColourPaintsTheBarAndBothLayers) {
    auto bar = QKB2CRatingBar::create(Rect(0, 0, 140, 14));
    // No view colour is reported before one is set, even though the bar's background is white.
    EXPECT_EQ(bar->viewColor(), std::nullopt);
    const Color grey = Color::colorWithRGB255(245, 245, 246);
    bar->setViewColor(grey);
    EXPECT_EQ(bar->viewColor(), grey);
    for (platform::ui::View* view :
         {static_cast<platform::ui::View*>(bar.get()), bar->topView.get(), bar->bottomView.get()})
        EXPECT_EQ(view->backgroundColor(), grey);
}

}  // namespace
