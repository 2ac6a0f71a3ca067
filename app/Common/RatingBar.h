#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace vomo {

/// Five star outlines with `showStar` of them (a fraction allowed) filled, for shop ratings.
///
/// The headless platform draws nothing; every layout pass works out what the phone would draw and keeps
/// it: the outlined stars' rectangle and the clip of the filled ones.
class RatingBar : public platform::ui::View {
  public:
    static constexpr const char* kStars = "★★★★★";

    static std::shared_ptr<RatingBar> create(const platform::ui::Rect& frame);
    explicit RatingBar(const platform::ui::Rect& frame = {});
    void awakeFromNib() override;

    double singleStarWidth = 13;
    double maxStarWidth = 65;
    double showStar() const { return showStar_; }
    void setShowStar(double stars);

    /// Draws the outlines at `rect`'s origin, then the filled stars clipped to `showStar` stars.
    void drawRect(const platform::ui::Rect& rect);
    /// Where the five outlined stars were drawn, and the part of the filled stars that shows.
    const platform::ui::Rect& outlineRect() const { return outlineRect_; }
    const platform::ui::Rect& filledRect() const { return filledRect_; }

    void layoutSubviews() override { drawRect(bounds()); }
    std::string className() const override { return "RatingBar"; }
    std::string describe() const override;

  private:
    void setUp();

    double showStar_ = 0;
    platform::ui::Rect outlineRect_;
    platform::ui::Rect filledRect_;
};

}  // namespace vomo
