#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The shop card of the order detail: the shop's name and address and a button to call it. The screen
/// fills the labels and connects the button; the cell has no behaviour of its own.
class LifeServiceSellerInfoCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceSellerInfoCell";

    LifeServiceSellerInfoCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> sellerLab;
    std::shared_ptr<platform::ui::Label> addressLab;
    std::shared_ptr<platform::ui::Button> cellPhoneBtn;

    std::string className() const override { return "LifeServiceSellerInfoCell"; }
};

}  // namespace vomo
