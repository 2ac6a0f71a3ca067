#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class MyOrderOuterCellDelegate;

/// An orders row with a title and three buttons (tags 1000, 1001, 1002) that report to the delegate, held
/// weakly. The "my" centre registers it but shows no such row.
class MyOrderOuterCell : public platform::ui::TableViewCell {
  public:
    static constexpr long kFirstTag = 1000;

    explicit MyOrderOuterCell(std::string reuseIdentifier);
    ~MyOrderOuterCell() override;

    std::shared_ptr<platform::ui::Label> mTitleLbl;
    std::shared_ptr<platform::ui::Button> btn1;
    std::shared_ptr<platform::ui::Button> btn2;
    std::shared_ptr<platform::ui::Button> btn3;
    std::weak_ptr<MyOrderOuterCellDelegate> delegate;

    /// Tags the buttons and sends their taps to `btnClick`.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "MyOrderOuterCell"; }
};

}  // namespace vomo
