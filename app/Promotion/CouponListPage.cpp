/*
 * Applies one page of a coupon list reply to the caller's coupons, its next-page flag and its
 * table, then reloads the table.
 */
#include "app/Promotion/CouponListPage.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

void CouponListPage::apply(const nlohmann::json& reply, std::vector<std::shared_ptr<CouponModel>>& coupons,
                           bool& hasNext, ui::TableView& table) {
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // Page 1 clears the list first, so a refresh or a repeated page 1 replaces the coupons instead
    // of adding to them.
    if (foundation::integerForKey(obj, "pageNo") == 1) {
        coupons.clear();
    }
    auto footer = ui::RefreshAutoFooter::footerOf(table);
    switch (foundation::integerForKey(obj, "hasNext")) {
        case 0:
            hasNext = false;
            footer->setHidden(true);
            break;
        case 1:
            hasNext = true;
            footer->setHidden(false);
            break;
        default:
            break;
    }
    // Each row parsed by couponsFromRows is moved into its own shared model and appended after the
    // existing ones.
    for (auto& coupon : CouponModel::couponsFromRows(foundation::arrayForKey(obj, "rows"))) {
        coupons.push_back(std::make_shared<CouponModel>(std::move(coupon)));
    }
    table.reloadData();
}

}  // namespace vomo
