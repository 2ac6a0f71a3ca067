#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class TableView;
class TextField;
}  // namespace platform::ui

namespace vomo {

/// The buyer message row of the order confirmation: one text field (tag 1003) whose text is kept to 60
/// UTF-16 code units, however it changes (typed or pasted). The cell observes its field's changes from the
/// time it wakes until it is destroyed.
class BuyerMessageCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "BuyerMessageCell";
    static constexpr long kMessageTag = 1003;
    static constexpr std::size_t kMaxLength = 60;

    BuyerMessageCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::TextField> buyerMsgTF;

    /// Starts observing the field's text changes.
    void awakeFromNib() override;
    /// Cuts the field's text to its first 60 UTF-16 code units, never splitting a character.
    void textFieldEditChanged();

    std::string className() const override { return "BuyerMessageCell"; }

  private:
    platform::foundation::NotificationCenter::Token observer_;
};

}  // namespace vomo
