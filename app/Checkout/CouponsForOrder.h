#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

class CouponModel;
class CouponsForOrderDelegate;

/// The coupons the shopper can use on the pending order ("Fourth"/"CouponsForOrder"), pushed by the order
/// confirmation. Coupons are applied on the back end: at every opening the page withdraws the coupon in
/// use, lists the usable coupons for the order amount and applies the coupon in use again when it is
/// listed. A tap withdraws the coupon in use and applies the tapped one; once applied, the coupon goes
/// back to the delegate and the page pops itself.
///
/// A chain of requests goes on after the page has left its stack (the completions hold the page). When
/// the page has closed without handing a coupon back while the coupon in use stays withdrawn, it tells
/// the delegate so, with the withdrawal's amounts, so that the confirmation shows what the back end holds.
class CouponsForOrder : public BaseViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate {
  public:
    static constexpr double kFirstHeaderHeight = 30;
    static constexpr double kHeaderHeight = 20;

    CouponsForOrder();
    ~CouponsForOrder() override;

    // Inputs.
    /// `couponsNo` of the coupon the order has now; absent when none.
    std::optional<std::string> inUseCouponNo;
    /// The order amount coupons are chosen for ("priceTotal" of the confirmation).
    std::string orderAmount;
    std::weak_ptr<CouponsForOrderDelegate> delegate;

    // State.
    std::vector<std::shared_ptr<CouponModel>> dataArray;
    /// The coupon the next use request applies.
    std::shared_ptr<CouponModel> selectedCouponModel;
    /// The shopper tapped a coupon: a withdrawal goes on with the application, not the list.
    bool selected = false;
    /// A successful use hands the coupon back and closes the page.
    bool autoBackWard = false;
    std::shared_ptr<platform::ui::TableView> mTableView;

    /// Withdraws the coupon in use, then lists (or, after a tap, applies).
    void cancelUseCouponForOrder();
    void requestCouponsForOrder();
    /// Applies `selectedCouponModel`; nothing without one.
    void useCouponForOrder();
    void errorBtnClick(platform::ui::Responder* sender) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleWithdrawal(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    void handleList(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);
    void handleUse(const std::shared_ptr<CouponModel>& coupon, const nlohmann::json& reply,
                   const std::optional<platform::foundation::Error>& error);
    /// After the page closed and its last request answered: tells the delegate of a coupon left withdrawn.
    void settleAfterClosing();
    void requestStarted();
    void requestEnded();

    /// The coupon in use is withdrawn on the back end and not applied again.
    bool inUseWithdrawn_ = false;
    /// The withdrawal reply that left it so.
    std::shared_ptr<nlohmann::json> withdrawal_;
    bool handedBack_ = false;
    bool closed_ = false;
    bool withdrawalReported_ = false;
    int requestsInFlight_ = 0;
};

}  // namespace vomo
