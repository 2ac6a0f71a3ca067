#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Checkout/CartDeliveryAddressCell2Delegate.h"
#include "app/Checkout/CouponsForOrderDelegate.h"
#include "app/Checkout/SelectCouponCellDelegate.h"
#include "app/Checkout/SelectPaymentAndDistributionDelegate.h"
#include "app/Common/BaseViewController.h"
#include "app/Location/SelectSavedAddressVCDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class Control;
class Label;
class TableView;
class TextField;
}  // namespace platform::ui

namespace vomo {

class CouponModel;
class GoodsModel;
class LifeServiceModel;
class LocationModel;
class MerchantModel;

/// The checkout page of one shop ("Third"/"OrderConfirm", title "订单结算"): where the goods go, how the
/// order is paid and delivered (or when a life-service shop serves), the goods ticked in the cart, the
/// coupon row, the amounts, and a bottom bar with the amount to pay and "提交订单". Reached by the cart's
/// segue "pushtosettleaccount" (shop and location) or pushed with the shop alone. Every amount is the back
/// end's; the page only writes it.
///
/// The order options live in two copies: the working dictionary (`paymentAndDistributionDic`, handed to
/// the option picker, which edits it in place) and `firstDic`, the last confirmed state. Each time the
/// page is about to disappear the working copy becomes a fresh copy of `firstDic`, so a choice the picker
/// does not confirm is dropped. The page cancels its requests when it has disappeared; their completions
/// then never run.
class OrderConfirm : public BaseViewController,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public SelectPaymentAndDistributionDelegate,
                     public SelectSavedAddressVCDelegate,
                     public CartDeliveryAddressCell2Delegate,
                     public SelectCouponCellDelegate,
                     public CouponsForOrderDelegate {
  public:
    static constexpr long kCommitButtonTag = 10000;
    /// A sender of `orderCommitClick` with this tag leaves the page instead.
    static constexpr long kBackTag = 10001;
    static constexpr long kBadgeTag = 10002;
    static constexpr long kAmountLabelTag = 10003;
    static constexpr double kToolbarHeight = 49;
    static constexpr double kTipBarHeight = 40;

    OrderConfirm();
    ~OrderConfirm() override;

    // Inputs.
    /// The shop whose checked cart goods are ordered; every load reply with a shop record replaces it.
    std::shared_ptr<MerchantModel> merchantModel;
    /// An address handed over by the cart; with a contact name it fills the address record.
    std::shared_ptr<LocationModel> locationModel;
    void setMerchantModel(std::shared_ptr<MerchantModel> model);
    void setLocationModel(std::shared_ptr<LocationModel> model);

    // State.
    /// The chosen delivery location, read when the page loads; "&nbsp;" is removed from its address then.
    std::shared_ptr<LocationModel> locationModelFromCache;
    std::shared_ptr<LocationModel> locationModelFromSavedAddress;
    /// The address record of the entry form and the buyer message.
    std::map<std::string, std::string> addressInfoDic;
    /// The working order options (`OrderOptions`); a new object after every disappearance.
    std::shared_ptr<nlohmann::json> paymentAndDistributionDic;
    /// The last confirmed order options.
    std::shared_ptr<nlohmann::json> firstDic;
    std::shared_ptr<LifeServiceModel> lifeModel;
    /// The whole last load reply (null before one came).
    std::shared_ptr<nlohmann::json> dic;
    std::vector<std::shared_ptr<GoodsModel>> goodsArray;
    std::shared_ptr<CouponModel> couponModel;
    bool useCouponBool = false;
    std::string useCouponTip;
    /// The amounts row's texts, "¥12.50" and "+¥5"; empty until a load brought them.
    std::string feeTotal;
    std::string deliveryFee;
    std::string tipInfo;
    /// "1": the order cannot be committed.
    std::string settleState;
    /// Set by a successful commit: once the page has disappeared, every confirmation leaves the stack.
    bool isNeedsToSetNavStack = false;
    /// The commit reply handed to the result page, with "orderTime" (seconds since 1970) added.
    std::shared_ptr<nlohmann::json> passToNextDic;
    /// The entry form's save-as-default toggle; clear (the start) saves the entered address as the default.
    bool setDefaultBtnHasClick = false;

    // Views.
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    std::shared_ptr<platform::ui::View> tipInfoView;
    std::shared_ptr<platform::ui::Label> tipInfoLab;
    std::shared_ptr<platform::ui::Label> amountLabel;
    std::shared_ptr<platform::ui::Button> commitButton;
    std::shared_ptr<platform::ui::Label> badgeLabel;

    /// Sets the working options to those of an order just opened.
    void initPaymentAndDistributionDic();
    /// Asks the back end for the order of `merchantModel`'s shop.
    void loadOrderData();
    void refreshData();
    /// Reads a load reply (null when none came) into the error view and the bottom bar.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

    /// The height of the address row for the present address mode and delivery type.
    double addressRowHeight() const;
    /// Greys out and disables the commit button when `settleState` is "1", else makes it red and enabled.
    void updateCommitButton();
    /// Shows `tipInfo` in the tip bar, or hides the bar when there is none.
    void updateTipBar();
    /// The picker's confirmed options: they become the working and the confirmed options, and the tip bar,
    /// the commit button and (for an ordinary shop) the amounts follow the delivery-type save they carry.
    void selectPaymentAndDistributionCellClick(const std::shared_ptr<nlohmann::json>& dic) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    // Address and text inputs.
    /// A saved address picked for this order: it is shown (and sent) from now on; the record stays.
    void passSelectSavedAddressVCModel(const std::shared_ptr<LocationModel>& model) override;
    /// Flips the save-as-default toggle and the tapped row's check image.
    void cartDeliveryAddressCell2BtnClick(platform::ui::Button& sender) override;
    /// Stores what a field of the form (tags 1000 to 1002) or the buyer message (1003) holds when its
    /// editing ends; a phone number of other than 11 characters is refused with an alert.
    void textFieldDidEndEditing(platform::ui::TextField& textField);

    // Coupon.
    /// The row's check button: cancels the applied coupon; nothing without one.
    void selectCouponCellBtnClick(platform::ui::Button& sender) override;
    /// The coupon the picker applied: the amounts are the coupon's (the back end's after applying it).
    void passCouponModel(const std::shared_ptr<CouponModel>& coupon) override;
    /// The picker left the order without its coupon: as a successful cancellation with that reply.
    void couponInUseWithdrawn(const nlohmann::json& reply) override;
    /// Withdraws the applied coupon from the order on the back end.
    void cancelUseCouponForOrder();

    // Commit.
    /// What the order submission sends, field by field; an absent text travels as "".
    struct OrderSubmission {
        std::optional<std::string> couponNo, outletId, organId, addressNo, deliveryType, deliveryTime,
            contactName, cellphone, paymentType, buyerMessage, address, isDefault, province, provinceName,
            city, cityName, district, districtName, streetName, detailAddress;
        float latitude = 0;
        float longitude = 0;
        std::optional<std::string> serviceTimeText, isLifeService;
    };
    /// The tap on "提交订单" (tag 10000): the checks, then the straight commit, the save of an entered
    /// address followed by the commit, or the pick-up commit from the entry form.
    void orderCommitClick(platform::ui::Control& sender);
    /// Commits with the shown contact's address (a picked saved address, else the cached location).
    void commitOrderStraight(platform::ui::Control& sender);
    /// Saves the entered address as a member address, then commits with it.
    void saveAddressAndThenCommitOrder(platform::ui::Control& sender);
    /// Sends `order`; `buttonEnable` is enabled again when the reply (or the failure) arrives; `orderDate`
    /// (seconds since 1970) is handed to the result page.
    void commitOrder(const OrderSubmission& order, platform::ui::Control& buttonEnable, double orderDate);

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
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleOrderReply(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    void fillAddressRecord();
    void buildBottomBar();
    void fillAddressCell(platform::ui::TableViewCell& cell);
    void fillOptionsCell(platform::ui::TableViewCell& cell);
    void fillGoodsHeaderCell(platform::ui::TableViewCell& cell);
    void fillCouponCell(platform::ui::TableViewCell& cell);
    /// Connects the end of editing of a text field of the table to `textFieldDidEndEditing`.
    void observeEditing(platform::ui::TextField& field);
    /// The amounts of an order without a coupon, after `reply` (a cancellation's) took it away.
    void showAmountsWithoutCoupon(const nlohmann::json& reply);
    /// The delivery fee of an ordinary order: the confirmed delivery type's, else the last load's.
    std::string confirmedDeliveryFee() const;
    void openCouponPicker();
    /// Whether a contact name stands on the shown location or a picked saved address.
    bool contactKnown() const;
    /// The first failing check of the entered address, as the alert says it; none when all pass.
    std::optional<std::string> addressProblem() const;
    /// Writes the default flag and the address to send into the record, for an entry-form commit.
    void prepareEnteredAddress();
    /// The fields every way of committing shares: coupon, shop, options, time and message.
    OrderSubmission submissionBase(long timestamp) const;
    void handleSaveReply(const OrderSubmission& base, const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error,
                         const std::shared_ptr<platform::ui::Control>& sender, double orderDate);
    void handleCommitReply(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error,
                           const std::weak_ptr<platform::ui::Control>& buttonEnable, double orderDate);
    /// "未登录，请先登录" for a login-needed reply, else its "msg" (or "数据加载失败").
    static std::string refusalMessage(const nlohmann::json& reply);
    /// The located address the record held when the page was loaded: the start of an entered address.
    std::string loadedAddress_;
    /// The phone field refused what it held when its editing ended (and said so).
    bool phoneRefused_ = false;
    void fillAmountsCell(platform::ui::TableViewCell& cell);
    /// A value of the last load reply's "obj" (absent when none).
    const nlohmann::json& replyObjValue(const char* key) const;
    bool hasContactName(const std::shared_ptr<LocationModel>& location) const;
};

}  // namespace vomo
