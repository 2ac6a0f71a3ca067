#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class MyMelaTableViewCell1Delegate;

/// The row of the "my" centre with two buttons side by side: the orders (tag 9999) and the coupons (tag
/// 10000). Both report to the delegate, which the cell holds weakly.
class MyMelaTableViewCell1 : public platform::ui::TableViewCell {
  public:
    static constexpr long kLeftTag = 9999;
    static constexpr long kRightTag = 10000;

    explicit MyMelaTableViewCell1(std::string reuseIdentifier);
    ~MyMelaTableViewCell1() override;

    std::shared_ptr<platform::ui::Button> leftBtn;
    std::shared_ptr<platform::ui::Button> rightBtn;
    std::weak_ptr<MyMelaTableViewCell1Delegate> delegate;

    /// Tags the buttons and sends both buttons' taps to `btnClick`.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "MyMelaTableViewCell1"; }
};

}  // namespace vomo
