#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"

namespace vomo {

/// A label that draws a line through the middle of its text (crossed-out market prices). The line is as
/// wide as the text, placed by the alignment. Struck through from creation.
///
/// Every layout pass works out the line the phone would fill and keeps it (`strikeLine`, empty while the
/// strike is off); a sublayer of the label's own, filled in the strike colour, shows it within the label.
class LPLabel : public platform::ui::Label {
  public:
    static std::shared_ptr<LPLabel> create(const platform::ui::Rect& frame);
    explicit LPLabel(const platform::ui::Rect& frame = {}, bool strikeThroughEnabled = true);

    bool strikeThroughEnabled() const { return strikeThroughEnabled_; }
    void setStrikeThroughEnabled(bool enabled);
    /// Unset fills in black, the drawing's default colour.
    const std::optional<platform::ui::Color>& strikeThroughColor() const { return strikeThroughColor_; }
    void setStrikeThroughColor(std::optional<platform::ui::Color> color);

    void setText(std::string text) override;
    /// Draws the text, then the line.
    void drawTextInRect(const platform::ui::Rect& rect);
    const std::optional<platform::ui::Rect>& strikeLine() const { return strikeLine_; }

    void layoutSubviews() override { drawTextInRect(bounds()); }
    std::string className() const override { return "LPLabel"; }
    std::string describe() const override;

  protected:
    /// The line's y within the drawing rectangle of height `rectHeight`, for text `textHeight` high.
    virtual double strikeLineY(double rectHeight, double textHeight) const;
    virtual std::string logName() const { return "LPLabel"; }

  private:
    bool strikeThroughEnabled_;
    std::optional<platform::ui::Color> strikeThroughColor_;
    std::optional<platform::ui::Rect> strikeLine_;
    std::shared_ptr<platform::ui::Layer> strikeLayer_;
};

}  // namespace vomo
