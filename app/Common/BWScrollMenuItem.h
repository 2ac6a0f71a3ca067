#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace platform::foundation {
class Timer;
}

namespace vomo {

class BWScrollMenuItemDelegate;

/// One title of a `BWScrollMenuView`. Its look follows `rate` (0 normal, 1 selected): the colour
/// between the normal and the selected one, and a scale from `normalSize` ÷ `selectedSize` to 1. A change
/// of selection moves the rate frame by frame, over about `speedFactor` frames, and always ends at
/// exactly 0 or 1; a change while one runs reverses from the present rate. The frame callback stops when
/// the item goes.
class BWScrollMenuItem : public platform::ui::Label {
  public:
    static std::shared_ptr<BWScrollMenuItem> create(const platform::ui::Rect& frame);
    explicit BWScrollMenuItem(const platform::ui::Rect& frame = {});
    ~BWScrollMenuItem() override;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    double rate() const { return rate_; }
    void setRate(double rate);
    double normalSize = 17;
    double selectedSize = 20;
    const platform::ui::Color& normalColor() const { return normalColor_; }
    void setNormalColor(const platform::ui::Color& color) { normalColor_ = color; }
    const platform::ui::Color& selectedColor() const { return selectedColor_; }
    void setSelectedColor(const platform::ui::Color& color) { selectedColor_ = color; }
    /// 10 when unset (0 or less).
    double speedFactor();
    void setSpeedFactor(double factor) { speedFactor_ = factor; }
    BWScrollMenuItemDelegate* delegate = nullptr;

    /// Whether a frame callback is running.
    bool isAnimating() const;
    /// One frame of the rate's move.
    void rateChange();

    std::string className() const override { return "BWScrollMenuItem"; }

  private:
    void stopLink();

    bool selected_ = false;
    double rate_ = 0;
    platform::ui::Color normalColor_ = platform::ui::Color::blackColor();
    platform::ui::Color selectedColor_ = platform::ui::Color::blackColor();
    double speedFactor_ = 0;
    double sign_ = 1;
    double gap_ = 0;
    double step_ = 0;
    std::shared_ptr<platform::foundation::Timer> link_;
};

}  // namespace vomo
