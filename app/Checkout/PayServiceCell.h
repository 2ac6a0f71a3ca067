#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

/// A payment service row of the online payment page: the service's icon and name, nothing the page sets.
/// One class for the three rows, told apart by their reuse identifiers ("WeiXinPayCell", "ZhiFuBaoCell",
/// "YinLianPayCell"), which are also their class names.
class PayServiceCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kWeChatIdentifier = "WeiXinPayCell";
    static constexpr const char* kAlipayIdentifier = "ZhiFuBaoCell";
    static constexpr const char* kUnionPayIdentifier = "YinLianPayCell";

    /// The row of the service with reuse identifier `identifier`.
    explicit PayServiceCell(const std::string& identifier);

    /// Lets `tableView` make the three rows for their reuse identifiers.
    static void registerPrototypes(platform::ui::TableView& tableView);

    std::string className() const override { return className_; }

  private:
    std::string className_;
};

}  // namespace vomo
