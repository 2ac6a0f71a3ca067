#pragma once

#include <array>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

/// A choice group of the option picker: the group title over two choice buttons side by side, which the
/// picker fills, tags and draws. The pay types and the delivery types each have their own (`PayTypeCell`,
/// `DeliveryTypeCell`), naming the buttons for what they choose.
class OptionChoiceCell : public platform::ui::TableViewCell {
  public:
    std::shared_ptr<platform::ui::Label> mTitleLbl;

  protected:
    explicit OptionChoiceCell(const char* reuseIdentifier);

    /// The left and the right button.
    std::array<std::shared_ptr<platform::ui::Button>, 2> choiceButtons;
};

}  // namespace vomo
