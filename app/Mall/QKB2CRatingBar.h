#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vomo {

/// Five stars that show a rating and, while interactive, set it from a tap or a drag along them. Empty
/// stars lie in `bottomView`; the filled ones lie above in `topView`, which clips them, so its width decides
/// how many show. A bar made in code (`create`) has seven slots, the stars in the middle five and none
/// filled, and shows `starNumber` stars; a bar from an interface file (`awakeFromNib`) has 18-point slots,
/// starts with all five filled and shows `starNumber` + 1.
class QKB2CRatingBar : public platform::ui::View {
  public:
    static constexpr double kFilledHeight = 14;

    /// A bar made in code from its frame.
    static std::shared_ptr<QKB2CRatingBar> create(const platform::ui::Rect& frame);
    /// An empty bar, as an interface file makes it before waking it.
    explicit QKB2CRatingBar(const platform::ui::Rect& frame = {});
    void awakeFromNib() override;

    std::shared_ptr<platform::ui::View> bottomView;
    std::shared_ptr<platform::ui::View> topView;
    /// Width of one star slot.
    double starWidth = 0;
    bool enableInteractive = true;

    std::int64_t starNumber() const { return starNumber_; }
    /// Sets the rating and sizes the filled stars to it; the same rating again changes nothing.
    void setStarNumber(std::int64_t number);
    const std::optional<platform::ui::Color>& viewColor() const { return viewColor_; }
    /// The background of the bar and both layers.
    void setViewColor(const platform::ui::Color& color);

    void tap(platform::ui::TapGestureRecognizer& recognizer);
    void pan(platform::ui::PanGestureRecognizer& recognizer);

    std::string className() const override { return "QKB2CRatingBar"; }

  private:
    void initWithFrame();
    /// Builds the layers, the recognisers and the stars of a geometry.
    void build(const platform::ui::Rect& bottomFrame, const platform::ui::Rect& topFrame, double side,
               const char* filledImage, double firstCentreX, double centreY);
    /// The slot at `x`, cut toward zero; nil when there is no slot width to divide by.
    std::optional<std::int64_t> slotAt(double x) const;
    void fillTo(std::int64_t slot);

    std::int64_t starNumber_ = 0;
    std::optional<platform::ui::Color> viewColor_;
};

}  // namespace vomo
