#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

/// The logout row of the "my" centre and the settings page: one button, whose look and action the page
/// gives.
class UserlogoutCell : public platform::ui::TableViewCell {
  public:
    explicit UserlogoutCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::Button> logoutBtn;

    std::string className() const override { return "UserlogoutCell"; }
};

}  // namespace vomo
