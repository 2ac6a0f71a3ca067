#pragma once

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// Hears the arrow of the shop home's activity header: `expand` is the opposite of the flag the header
/// was last given, that is whether the list should now open.
class HomeGoodsHeaderCell3Delegate {
  public:
    virtual ~HomeGoodsHeaderCell3Delegate() = default;
    virtual void homeGoodsHeaderCell3BtnClick(platform::ui::Button& sender,
                                              const platform::ui::TouchEvent& event, bool expand) = 0;
};

}  // namespace vomo
