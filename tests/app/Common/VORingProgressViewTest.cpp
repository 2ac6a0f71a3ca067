/*
 * Tests a progress view that draws a text outline, and optionally a ring, and traces them as
 * progress changes. The view squares itself within the given frame. It holds two text shape
 * layers: a background outline that stays fully drawn, and a foreground outline whose strokeEnd
 * tracks progress. The ring layers exist only after setupRingAnimationLayer. From then on,
 * setProgress also drives the ring's strokeEnd. Progress is clamped to 0–1, and the animation
 * duration has a 0.2 floor.
 */
#include "app/Common/VORingProgressView.h"

#include <gtest/gtest.h>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;
using vomo::VORingProgressView;

TEST(VORingProgressViewTest, AWideFrameGivesASquareCentredWhereTheFrameWas) {
    auto view = VORingProgressView::ringProgressVIewWithFrame(Rect(10, 20, 200, 100), Color::blueColor(),
                                                              Color::whiteColor());
    // The side is the shorter edge, 100, centred across the old width: x = 10 + (200 − 100) / 2 =
    // 60.
    EXPECT_EQ(view->frame(), Rect(60, 20, 100, 100));
    EXPECT_EQ(view->lineWidth, 10);
    EXPECT_EQ(view->centerText(), "青禾商城");
    EXPECT_EQ(view->animationDuration(), 0.2);
    EXPECT_EQ(view->progress(), 0);

    // Both outlines of the text, background first, in a font of a fifth of the side (20): four CJK
    // characters 80 wide, centred in the view, stroked at an eighth of the line width.
    ASSERT_EQ(view->layer().sublayers.size(), 2u);
    // The background outline is the first sublayer, so the coloured outline draws over it.
    EXPECT_EQ(view->layer().sublayers[0], view->textBgLayer);
    EXPECT_EQ(view->layer().sublayers[1], view->textAnimLayer);
    for (const auto& shape : {view->textBgLayer, view->textAnimLayer}) {
        EXPECT_EQ(shape->pathBounds, Rect(0, 0, 80, 20));
        EXPECT_EQ(shape->lineWidth, 1.25);
        EXPECT_EQ(shape->fillColor, Color::clearColor());
        const auto pathCentre = shape->frame().origin;
        EXPECT_EQ(pathCentre.x + 40, 50) << "the path's centre lies at the view's centre";
        EXPECT_EQ(pathCentre.y + 10, 50);
    }
    EXPECT_EQ(view->textBgLayer->strokeColor, Color::whiteColor());
    EXPECT_EQ(view->textAnimLayer->strokeColor, Color::blueColor());
    EXPECT_EQ(view->textAnimLayer->strokeEnd, 0) << "nothing traced yet";
    EXPECT_EQ(view->ringAnimLayer, nullptr);
}

TEST(VORingProgressViewTest, ConvenienceMakersPickTheirColoursAndFrame) {
    auto plain = VORingProgressView::create();
    EXPECT_EQ(plain->frame(), Rect(0, 0, 20, 20));
    EXPECT_EQ(plain->lineColor, Color::colorWithRGB255(231, 18, 30));
    EXPECT_EQ(plain->lineBgColor, Color::colorWithWhite(0.9));

    auto framed = VORingProgressView::create(Rect(0, 0, 50, 80));
    // A 50 × 80 frame gives a 50 square moved down by (80 − 50) / 2 = 15.
    EXPECT_EQ(framed->frame(), Rect(0, 15, 50, 50));
    EXPECT_EQ(framed->lineColor, Color::redColor());
    EXPECT_EQ(framed->lineBgColor, Color::colorWithWhite(0.95));
}

TEST(VORingProgressViewTest, ProgressIsLimitedAndEachChangeRunsOneAnimation) {
    auto view = VORingProgressView::create(Rect(0, 0, 100, 100));
    view->setAnimationDuration(0.7);
    struct Step {
        double set;
        double progress;  // the stored and traced progress afterwards
        bool animates;    // whether a new animation started
        double from;      // where that animation starts
    };
    // Progress is clamped to 0–1. An animation starts only when the clamped value differs from the
    // current one, starting from the old value: −1 clamps to 0, which equals the start, so nothing
    // animates.
    const Step steps[] = {
        {-1, 0, false, 0},  // below the range: nothing to trace, which is where it stands
        {0.5, 0.5, true, 0}, {0.5, 0.5, false, 0},  // the same value again
        {1.5, 1, true, 0.5}, {0.25, 0.25, true, 1},
    };
    for (const auto& step : steps) {
        // Animations are removed before each step, so a found animation can only come from that
        // step's setProgress.
        view->textAnimLayer->removeAllAnimations();
        view->setProgress(step.set);
        EXPECT_EQ(view->progress(), step.progress) << step.set;
        EXPECT_EQ(view->textAnimLayer->strokeEnd, step.progress) << step.set;
        EXPECT_EQ(view->textBgLayer->strokeEnd, 1) << "the background outline stays whole";
        const auto* animation = view->textAnimLayer->animationForKey("VORingProgressTextAnimationKey");
        ASSERT_EQ(animation != nullptr, step.animates) << step.set;
        if (animation != nullptr) {
            EXPECT_EQ(animation->keyPath, "strokeEnd");
            EXPECT_EQ(animation->fromValue, step.from) << step.set;
            EXPECT_EQ(animation->toValue, step.progress) << step.set;
            EXPECT_EQ(animation->duration, 0.7);
        }
    }
    // stopAnimation must leave no animation keys on the traced outline.
    view->stopAnimation();
    EXPECT_TRUE(view->textAnimLayer->animationKeys().empty());
}

TEST(VORingProgressViewTest, AnimationDurationHasAFloor) {
    auto view = VORingProgressView::create();
    // Values below 0.2, including 0, are raised to 0.2. Values at or above it are kept.
    const std::pair<double, double> cases[] = {{0.1, 0.2}, {0, 0.2}, {0.2, 0.2}, {1.5, 1.5}};
    for (const auto& [given, stored] : cases) {
        view->setAnimationDuration(given);
        EXPECT_EQ(view->animationDuration(), stored) << given;
    }
}

TEST(VORingProgressViewTest, TheRingOnceSetUpIsTracedWithTheText) {
    auto view = VORingProgressView::create(Rect(0, 0, 100, 100));
    // Before the ring exists, gradient colours are only kept. The ring's default gradient below
    // uses the line colours instead.
    view->setGradientColors({Color::greenColor()});  // no ring yet: only stored
    view->setupRingAnimationLayer();
    ASSERT_NE(view->ringAnimLayer, nullptr);
    // The ring path is inset by the 10 line width on each side: 100 − 2 × 10 = 80, with corner
    // radius 80 / 2 = 40.
    EXPECT_EQ(view->layoutPath(), Rect(10, 10, 80, 80));
    EXPECT_EQ(view->ringAnimLayer->pathCornerRadius, 40) << "a full circle";
    EXPECT_EQ(view->ringAnimLayer->lineCap, platform::ui::ShapeLayer::LineCap::Round);
    EXPECT_EQ(view->ringBgLayer->strokeColor, view->lineBgColor.colorWithAlphaComponent(0.2));
    EXPECT_EQ(view->ringMaskLayer->mask, view->ringAnimLayer);
    EXPECT_EQ(view->ringMaskLayer->colors,
              (std::vector<Color>{view->lineBgColor, view->lineColor, view->lineBgColor}));

    view->setProgress(0.75);
    EXPECT_EQ(view->ringAnimLayer->strokeEnd, 0.75);
    ASSERT_NE(view->ringAnimLayer->animationForKey("VORingProgressRingAnimationKey"), nullptr);
    // Once the ring exists, new gradient colours replace the mask layer's colours directly.
    view->setGradientColors({Color::greenColor(), Color::blueColor()});
    EXPECT_EQ(view->ringMaskLayer->colors, (std::vector<Color>{Color::greenColor(), Color::blueColor()}));
}

TEST(VORingProgressViewTest, TextOutlineFollowsEachRunsFont) {
    platform::ui::AttributedString text("A青");
    text.addFont(platform::ui::Font::systemFontOfSize(10), {0, 1});
    text.addFont(platform::ui::Font::systemFontOfSize(30), {1, 1});
    // Each run is measured in its own font. Here the Latin letter at 10pt is 5 wide and the CJK
    // character at 30pt is 30 wide, so the bounds are 35 × 30. An empty string gives a zero rect.
    EXPECT_EQ(VORingProgressView::pathRefFromText(text, true), Rect(0, 0, 5 + 30, 30));
    EXPECT_EQ(VORingProgressView::pathRefFromText(platform::ui::AttributedString(), false), Rect(0, 0, 0, 0));
}

}  // namespace
