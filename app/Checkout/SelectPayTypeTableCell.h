#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The order row of the online payment page: the order number and the amount to pay.
class SelectPayTypeTableCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "SelectPayTypeTableCell";

    SelectPayTypeTableCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> orderNoLbl;
    std::shared_ptr<platform::ui::Label> priceLbl;

    std::string className() const override { return "SelectPayTypeTableCell"; }
};

}  // namespace vomo
