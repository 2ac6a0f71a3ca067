#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// One row of the after-sales list: the shop, when the shopper applied, the order and return numbers and the
/// case's state. The list fills the labels. The screen fills the labels; the cell has no behaviour of its
/// own.
class RefundListTableViewCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "RefundListTableViewCell";
    static constexpr double kHeight = 90;

    RefundListTableViewCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> merchantNameLbl;
    std::shared_ptr<platform::ui::Label> refundTimeLbl;
    std::shared_ptr<platform::ui::Label> orderNoLbl;
    std::shared_ptr<platform::ui::Label> refundNoLbl;
    std::shared_ptr<platform::ui::Label> refundStatusLbl;

    std::string className() const override { return "RefundListTableViewCell"; }
};

}  // namespace vomo
