#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The notice row of the commit result page: the back end's payment remark under the success line.
class CommitOrderStateCell1 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "CommitOrderStateCell1";

    CommitOrderStateCell1();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> alertSeckillLbl;

    std::string className() const override { return "CommitOrderStateCell1"; }
};

}  // namespace vomo
