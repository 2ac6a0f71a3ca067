#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Models/CouponModel.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// One page of a coupon list's reply ("obj": "pageNo", "hasNext", "rows"), as the coupon centre, the
/// history and the nearby coupons all read it.
class CouponListPage {
  public:
    /// Page 1 replaces `coupons`, a further page is appended; "hasNext" 0 or 1 sets `hasNext` and hides or
    /// shows the table's load-more footer (another value leaves both). The table is reloaded.
    static void apply(const nlohmann::json& reply, std::vector<std::shared_ptr<CouponModel>>& coupons,
                      bool& hasNext, platform::ui::TableView& table);
};

}  // namespace vomo
