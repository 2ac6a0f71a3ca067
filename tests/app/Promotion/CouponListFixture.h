#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Promotion/CouponPagesVC.h"
#include "app/Promotion/CouponVC.h"
#include "app/Promotion/O2OHistoryCouponVC.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace vomo::test {

/// The shopper's own coupon lists over the test server: replies to build, and the screens pushed onto the
/// "my" tab's stack as the centre's file makes them.
class CouponListFixture : public ShopFixture {
  protected:
    static constexpr const char* kMyCouponsPath = "/panomall/coupon/searchCouponV2.ihtml";

    static nlohmann::json couponRow(const std::string& name,
                                    nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json row = {
            {"couponsName", name},           {"couponsNo", "N-" + name},        {"couponsState", 0},
            {"startTime", "2026-05-15"},     {"endTime", "2026-06-14"},         {"faceValue", 5},
            {"limitShopText", "限本店使用"}, {"limitCategoryText", "全部品类"}, {"difference", 1}};
        row.update(extra);
        return row;
    }
    static nlohmann::json couponsPage(int pageNo, nlohmann::json rows, nlohmann::json hasNext = 0) {
        nlohmann::json obj = {{"pageNo", pageNo}, {"rows", std::move(rows)}};
        if (!hasNext.is_null()) {
            obj["hasNext"] = hasNext;
        }
        return {{"code", "0"}, {"msg", ""}, {"obj", obj}};
    }

    /// The centre (`history` false) or the history, pushed onto tab 3 without waiting for its reply.
    std::shared_ptr<CouponPagesVC> push(bool history) {
        if (!tabs) {
            showTabs({});
        }
        std::shared_ptr<CouponPagesVC> screen;
        if (history) {
            screen = std::make_shared<O2OHistoryCouponVC>();
        } else {
            screen = std::dynamic_pointer_cast<CouponVC>(
                platform::ui::Storyboard::storyboardWithName("Fourth")
                    ->instantiateViewControllerWithIdentifier("CouponVC"));
        }
        tabs->setSelectedIndex(3);
        stack(3).pushViewController(screen, false);
        return screen;
    }
    /// The same, after its first reply.
    std::shared_ptr<CouponPagesVC> open(bool history) {
        auto screen = push(history);
        settle();
        return screen;
    }
    /// What each list request asked for: "couponsState", "page" and "size" joined by blanks.
    std::vector<std::string> listAsked() const {
        std::vector<std::string> asked;
        for (const auto& data : dataSentTo(kMyCouponsPath)) {
            asked.push_back(data.value("couponsState", "") + " " + data.value("page", "") + " " +
                            data.value("size", ""));
        }
        return asked;
    }
    static std::vector<std::string> names(const CouponPagesVC& screen) {
        std::vector<std::string> shown;
        for (const auto& coupon : screen.dataArray) {
            shown.push_back(coupon->couponsName.value_or(""));
        }
        return shown;
    }
    static bool footerShown(CouponPagesVC& screen) {
        return !platform::ui::RefreshAutoFooter::footerOf(*screen.mTableView)->isHidden();
    }
};

}  // namespace vomo::test
