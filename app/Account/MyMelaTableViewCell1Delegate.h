#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the taps on the two buttons of the "my" centre's orders-and-coupons row.
class MyMelaTableViewCell1Delegate {
  public:
    virtual ~MyMelaTableViewCell1Delegate() = default;
    /// The tapped button: tag 9999 the orders, 10000 the coupons.
    virtual void myMelaTableViewCell1BtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
