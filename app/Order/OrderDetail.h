#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Order/BottomBarViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class BottomBarView;
class LocationModel;
class MerchantModel;
class OrderDetailDelegate;

/// One order of the shopper ("Fourth"/"OrderDetail", pushed by the order list with the order's number, shop
/// name and telephone): where it goes or where to pick it up, how it is paid and delivered (or when the
/// service is booked), the shop header and the goods, a shop card with a call button, and the amounts with
/// the order number and times. Every row reads the last detail reply when it is drawn.
///
/// Its actions follow the order's codes: the bottom bar cancels an unpaid order (then tells the list and
/// goes back to it), pays it on the payment page, or confirms that a booked service was carried out (then
/// goes back to a list told to reload); the button under the amounts opens the refund or return form.
///
/// The order is loaded when the view has loaded, on the pull-down, after a login and from the error
/// button. Requests still out when the screen has disappeared are cancelled and report nothing; a load
/// cut off that way runs again when the screen comes back, so it never stays behind a spinner.
class OrderDetail : public BaseViewController,
                    public platform::ui::TableViewDataSource,
                    public platform::ui::TableViewDelegate,
                    public platform::ui::AlertViewDelegate,
                    public BottomBarViewDelegate {
  public:
    static constexpr long kPhoneAlertTag = 1001;
    static constexpr long kConfirmedAlertTag = 2222;
    static constexpr long kCancelledAlertTag = 9999;
    static constexpr long kToCartTag = 10001;
    static constexpr double kBottomBarHeight = 49;
    static constexpr double kRefundFooterHeight = 70;

    ~OrderDetail() override;

    // Inputs, set by the order list.
    std::optional<std::string> outletName;
    /// Shown inside a pick-up address.
    std::optional<std::string> outletTelephone;
    std::optional<std::string> orderNo;
    /// The states as the list knew them; kept, not read.
    long long basicState = 0;
    long long paymentState = 0;
    /// Told when the order was cancelled here.
    std::weak_ptr<OrderDetailDelegate> delegate;

    // State, all from the last detail reply.
    /// The whole last reply (null before the first and after a reply that brought nothing).
    std::shared_ptr<nlohmann::json> dic;
    std::vector<GoodsModel> goodsArray;
    /// The shop of "obj"."outletInfo", with its life-service flag.
    std::shared_ptr<MerchantModel> merchantModel;
    /// "obj"."orderAddress", its address already without "&nbsp;".
    std::shared_ptr<LocationModel> orderAddress;
    /// "obj"."couponsFee" in its plain text form; kept from the last reply that carried it.
    std::optional<std::string> discountAmount;
    /// "obj"."afterSaleReason": an empty list before the first reply, null when a reply has none.
    std::shared_ptr<nlohmann::json> afterSaleReasonArr;
    /// The shop telephone the call button dials.
    std::string phoneStr;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<BottomBarView> bottomBarView;
    /// A container of the screen's layout that holds no controls of its own.
    std::shared_ptr<platform::ui::View> toolbarCntrView;

    /// Asks the back end for the order `orderNo`.
    void loadOrderDetailData();
    /// The pull-down's action.
    void refreshData();
    /// The screen's own reading of a detail reply (null when none came) into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    /// The shop card's call button: asks whether to dial the shop.
    void butCallClick(platform::ui::Responder* sender);

    /// Puts the bottom bar, 49 high over a light blur, at the bottom of the screen.
    void initBottomBar();
    /// The bar's taps, by tag: cancel, pay, confirm the service.
    void bottomBarViewBtnClick(platform::ui::Button& sender) override;
    /// Opens the payment page with the order's number and amount to pay.
    void pushToPay(platform::ui::Responder* sender);
    /// Opens the refund or return form.
    void pushToApplyRefund(platform::ui::Responder* sender);
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;
    /// Whether the order's states offer a refund or return (the footer under the amounts shows).
    bool refundFooterShown() const;
    /// The title of that footer's button; empty where the states give none.
    std::string refundButtonTitle() const;

    /// The section 0 title: "*本单由- 店名 提供", or "*本单由 提供" without a shop name.
    std::string sectionTitle() const;
    /// The header row's state text for the reply's basicState and paymentState (missing counts 0); empty
    /// where the row keeps its text.
    std::string stateText() const;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    // Alerts.
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleDetailReply(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error);
    void endLoading();
    /// A value of the last reply's "obj" (absent when none).
    const nlohmann::json& objValue(const char* key) const;
    void fillAddressCell(platform::ui::TableViewCell& cell) const;
    void fillPaymentCell(platform::ui::TableViewCell& cell) const;
    void fillHeaderCell(platform::ui::TableViewCell& cell) const;
    void fillShopCell(platform::ui::TableViewCell& cell);
    void fillAmountsCell(platform::ui::TableViewCell& cell) const;
    bool isLifeService() const;
    void cancelOrder(platform::ui::Button& sender);
    void handleCancelReply(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error,
                           const std::weak_ptr<platform::ui::View>& button);
    void confirmService(platform::ui::Button& sender);
    void handleConfirmReply(const nlohmann::json& reply,
                            const std::optional<platform::foundation::Error>& error,
                            const std::weak_ptr<platform::ui::View>& button);

    platform::foundation::NotificationCenter::Token loginObserver_;
    /// A load is out; when the screen disappears before it answers, it runs again on the next appearance.
    bool loading_ = false;
    /// A cancel or a service confirmation is out.
    bool actionPending_ = false;
    bool reloadOnAppear_ = false;
};

}  // namespace vomo
