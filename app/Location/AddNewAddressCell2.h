#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class TextField;
}  // namespace platform::ui

namespace vomo {

/// The name row ("AddNewAddressCell2", `nameTF` tag 1001) or the phone row ("AddNewAddressCell3",
/// `phoneTF` tag 1002) of the address form; each prototype connects only its own field.
class AddNewAddressCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kNameIdentifier = "AddNewAddressCell2";
    static constexpr const char* kPhoneIdentifier = "AddNewAddressCell3";
    static constexpr long kNameFieldTag = 1001;
    static constexpr long kPhoneFieldTag = 1002;

    /// The prototype of `reuseIdentifier` (one of the two above).
    explicit AddNewAddressCell2(const std::string& reuseIdentifier);

    std::shared_ptr<platform::ui::TextField> nameTF;
    std::shared_ptr<platform::ui::TextField> phoneTF;

    std::string className() const override { return "AddNewAddressCell2"; }
};

}  // namespace vomo
