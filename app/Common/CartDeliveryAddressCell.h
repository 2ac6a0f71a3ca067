#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// The delivery-address row of the cart, the order confirmation and the order detail: a person's name and
/// phone and an address, with their captions. It has no behaviour; each screen fills and shows what it
/// needs. Two layouts stand in for the screens' interface files: the cart's (captions `nameLab` "收货人:"
/// and `addressLbl2` "收货地址:", and an arrow to the address picker) and the order screens' (a heading
/// `headLbl` and the captions `nameTitleLbl` and `addressTitleLbl`, which those screens title).
class CartDeliveryAddressCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CartDeliveryAddressCell";
    /// Where the address line of the cart layout starts, and where it moves when no name is shown.
    static constexpr double kCartAddressLineTop = 35;
    static constexpr double kCartAddressLineTopWithoutName = 26;
    enum class Layout { Cart, Order };

    explicit CartDeliveryAddressCell(Layout layout = Layout::Cart,
                                     std::string reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<platform::ui::Label> headLbl;
    std::shared_ptr<platform::ui::Label> nameTitleLbl;
    std::shared_ptr<platform::ui::Label> name;
    std::shared_ptr<platform::ui::Label> phone;
    std::shared_ptr<platform::ui::Label> nameLab;
    std::shared_ptr<platform::ui::Label> addressTitleLbl;
    std::shared_ptr<platform::ui::Label> addressLbl2;
    std::shared_ptr<platform::ui::Label> adress;
    std::shared_ptr<platform::ui::ImageView> arrowImgV;

    Layout layout() const { return layout_; }

    std::string className() const override { return "CartDeliveryAddressCell"; }

  private:
    Layout layout_;
};

}  // namespace vomo
