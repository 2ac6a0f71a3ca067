/*
 * Checks that a rating bar sizes its outline to the star string at 13pt and fills a share of it
 * set by the star value. The filled width is showStar × 13, since five stars span maxStarWidth 65.
 * For example, 3.5 × 13 = 45.5.
 */
#include "app/Common/RatingBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/TextMetric.h"

namespace {

using platform::ui::Rect;

TEST(RatingBarTest, FilledPartCoversShowStarStarsOverFiveOutlines) {
    const auto stars = platform::ui::TextMetric::sizeOfText(vomo::RatingBar::kStars,
                                                            platform::ui::Font::systemFontOfSize(13));
    struct Case {
        double showStar;
        double filledWidth;
    };
    // A fresh bar is made for each case, so no earlier setShowStar value carries over.
    // layoutIfNeeded must run before the rects are read.
    for (const Case& c : std::vector<Case>{{0, 0}, {3.5, 45.5}, {5, 65}}) {
        auto bar = vomo::RatingBar::create(Rect(10, 10, 80, 20));
        EXPECT_EQ(bar->maxStarWidth, 65);
        EXPECT_EQ(bar->backgroundColor(), platform::ui::Color::clearColor());
        bar->setShowStar(c.showStar);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->outlineRect(), Rect(0, 0, stars.width, stars.height));
        EXPECT_EQ(bar->filledRect(), Rect(0, 0, c.filledWidth, stars.height)) << c.showStar;
    }
}

}  // namespace
