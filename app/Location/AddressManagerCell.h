#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

class AddressManagerCellDelegate;
class LocationModel;

/// The card of one saved address in the address list: contact, phone, address text, the default mark and
/// the buttons make-default (tag 1000), edit (1001) and delete (1002). The buttons are wired when the
/// cell wakes from the interface file; a tap goes to the delegate (the list screen, which outlives its
/// cells and clears the link when it goes).
class AddressManagerCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "AddressManagerCell";
    static constexpr long kSetDefaultTag = 1000;
    static constexpr long kEditTag = 1001;
    static constexpr long kDeleteTag = 1002;

    AddressManagerCell();
    ~AddressManagerCell() override;

    std::shared_ptr<platform::ui::Label> nameLbl;
    std::shared_ptr<platform::ui::Label> phoneLbl;
    std::shared_ptr<platform::ui::Label> addressLbl;
    std::shared_ptr<platform::ui::ImageView> defaultImgV;
    std::shared_ptr<platform::ui::Button> setDefaultAddrBtn;
    std::shared_ptr<platform::ui::Button> editBtn;
    std::shared_ptr<platform::ui::Button> deleteBtn;
    AddressManagerCellDelegate* delegate = nullptr;

    /// Gives the buttons their tags and connects them.
    void awakeFromNib() override;
    /// Shows `address` on the card.
    void showAddress(const LocationModel& address);

    std::string className() const override { return "AddressManagerCell"; }

  private:
    void btnClick(platform::ui::Button& sender);
};

}  // namespace vomo
