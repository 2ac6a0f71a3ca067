#pragma once

#include <memory>
#include <string>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
class TextField;
}  // namespace platform::ui

namespace vomo {

class CartDeliveryAddressCell2Delegate;

/// The address entry form of the order confirmation: the located address, the detail address, the contact
/// name and phone (text fields tagged 1000 to 1002) and the save-as-default toggle, whose taps go to the
/// delegate (held weakly). `keyConstraint` is the offset of the name lines below the address lines: 11 while
/// the address lines show, -20 when the screen hides them.
class CartDeliveryAddressCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartDeliveryAddressCell2";
    static constexpr long kCheckImageTag = 9999;
    static constexpr long kDetailAddressTag = 1000;
    static constexpr long kNameTag = 1001;
    static constexpr long kPhoneTag = 1002;

    CartDeliveryAddressCell2();
    ~CartDeliveryAddressCell2() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> addressLbl;
    std::shared_ptr<platform::ui::TextField> detailAddrTF;
    std::shared_ptr<platform::ui::TextField> nameTF;
    std::shared_ptr<platform::ui::TextField> phoneTF;
    std::shared_ptr<platform::ui::Button> saveDefaultAddrBtn;
    std::shared_ptr<platform::ui::ImageView> checkImgV;
    std::shared_ptr<platform::ui::Label> addressTitleLbl;
    std::shared_ptr<platform::ui::Label> nameTitleLbl;
    platform::ui::LayoutConstraint keyConstraint{11};
    std::weak_ptr<CartDeliveryAddressCell2Delegate> delegate;

    /// Tags the check image and connects the toggle.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);
    /// Places the name and phone lines `keyConstraint` below the address lines.
    void layoutSubviews() override;

    std::string className() const override { return "CartDeliveryAddressCell2"; }
};

}  // namespace vomo
