/*
 * Works out, on each layout pass, where a five-star rating would be drawn. The outline box is the
 * size of the star string measured at a font as large as one star's width. The filled box starts
 * at the same origin but is cut to showStar stars wide.
 */
#include "app/Common/RatingBar.h"

#include <sstream>

#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::Rect;

std::shared_ptr<RatingBar> RatingBar::create(const Rect& frame) {
    return std::make_shared<RatingBar>(frame);
}

RatingBar::RatingBar(const Rect& frame) : View(frame) {
    setUp();
}

void RatingBar::awakeFromNib() {
    setUp();
}

void RatingBar::setUp() {
    setBackgroundColor(platform::ui::Color::clearColor());
    singleStarWidth = 13;
    // Five 13-point stars give 65, the header's default.
    maxStarWidth = 5 * singleStarWidth;
}

void RatingBar::setShowStar(double stars) {
    showStar_ = stars;
    setNeedsLayout();
}

void RatingBar::drawRect(const Rect& rect) {
    const platform::ui::Size size =
        platform::ui::TextMetric::sizeOfText(kStars, platform::ui::Font::systemFontOfSize(singleStarWidth));
    outlineRect_ = Rect(rect.origin, size);
    // With showStar 3.5 and 13-point stars, the filled box is 45.5 wide and as tall as the
    // outline.
    filledRect_ = Rect(rect.origin, {showStar_ * singleStarWidth, size.height});
}

std::string RatingBar::describe() const {
    std::ostringstream out;
    out << className() << " stars " << showStar_;
    return out.str();
}

}  // namespace vomo
