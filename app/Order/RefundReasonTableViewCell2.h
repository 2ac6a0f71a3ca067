#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class TableView;
}  // namespace platform::ui

namespace vomo {

class RefundReasonTableViewCell2Delegate;
class UIPlaceHolderTextView;

/// The reason and remark row of the refund form: a drop-down button that shows the chosen reason and
/// opens or closes the reason picker (its taps go to the delegate, held weakly), and the remark field.
/// The form fills the button's title and is the remark field's delegate.
class RefundReasonTableViewCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundReasonTableViewCell2";
    static constexpr double kHeight = 189;

    RefundReasonTableViewCell2();
    ~RefundReasonTableViewCell2() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Button> dropDownBtn;
    std::shared_ptr<platform::ui::ImageView> arrowImgV;
    std::shared_ptr<UIPlaceHolderTextView> mTextView;
    std::weak_ptr<RefundReasonTableViewCell2Delegate> delegate;

    /// Borders and rounds the remark field (placeholder "备注") and the button, and connects the button.
    void awakeFromNib() override;
    void btnClick(platform::ui::Responder* sender);

    std::string className() const override { return "RefundReasonTableViewCell2"; }
};

}  // namespace vomo
