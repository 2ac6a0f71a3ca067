#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class TextField;
}  // namespace platform::ui

namespace vomo {

class AddNewAddressCell1Delegate;

/// The place row of the address form: the place picked on the map (`addressLbl`), the button that opens
/// the map (`addressBtn`) and the detail text field (`addressTF`, tag 1000). The button is wired when
/// the cell wakes from the interface file; the delegate (the form, which clears the link when it goes) hears
/// its taps.
class AddNewAddressCell1 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "AddNewAddressCell1";
    static constexpr long kAddressFieldTag = 1000;

    AddNewAddressCell1();
    ~AddNewAddressCell1() override;

    std::shared_ptr<platform::ui::Label> addressLbl;
    std::shared_ptr<platform::ui::TextField> addressTF;
    std::shared_ptr<platform::ui::Button> addressBtn;
    AddNewAddressCell1Delegate* delegate = nullptr;

    void awakeFromNib() override;
    std::string className() const override { return "AddNewAddressCell1"; }
};

}  // namespace vomo
