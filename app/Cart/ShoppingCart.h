#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Cart/CartItemFooterCellDelegate.h"
#include "app/Cart/CartItemHeaderCellDelegate.h"
#include "app/Cart/CartListItemCellDelegate.h"
#include "app/Common/VomoCustomStepperDelegate.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
class TextField;
}  // namespace platform::ui

namespace vomo {

class GoodsModel;
class LocationModel;
class MerchantModel;
class RequestManager;

/// The shopping cart, root of the cart tab ("Third"): the delivery location on top, then the shopper's
/// cart for that location shop by shop (a header row, a row per goods, a footer row with the shop's total
/// and "去结算"). The cart is loaded anew every time the screen is about to appear; an empty cart, a
/// missing login and a failed load show the screen's own error view. "去结算" checks the login, then
/// hands the shop to the order confirmation (segue "pushtosettleaccount").
///
/// The cart is edited in place: checking goods or a whole shop, quantities by the stepper or typed, deleting
/// goods, clearing a shop and a per-shop edit mode that shows the delete buttons. Every change goes to the
/// back end at once and the shop's section is redrawn from its reply (the goods and the total).
///
/// A plain screen: it has its own client, made at its first appearance, and never cancels its requests,
/// so a reply that comes after the screen was left still updates it (each request holds the screen until
/// it answers).
class ShoppingCart : public platform::ui::ViewController,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public CartItemHeaderCellDelegate,
                     public CartListItemCellDelegate,
                     public CartItemFooterCellDelegate,
                     public SwitchAddressVCDelegate,
                     public VomoCustomStepperDelegate,
                     public platform::ui::AlertViewDelegate {
  public:
    static constexpr long kLoaded = 200;
    static constexpr long kErrorLoginNeeded = 201;
    static constexpr long kErrorEmptyCart = 202;
    static constexpr long kErrorLoadFailed = 300;
    // The error view's parts.
    static constexpr long kErrorButtonTag = 9999;
    static constexpr long kErrorLabelTag = 10000;
    static constexpr long kAddressBarTag = 10001;
    static constexpr long kRealNameTag = 10002;
    static constexpr long kPhoneTag = 10003;
    static constexpr long kAddressTag = 10004;
    static constexpr long kArrowTag = 10005;
    static constexpr long kRealNameCaptionTag = 10006;
    static constexpr long kAddressCaptionTag = 10007;
    /// The question before a shop is cleared.
    static constexpr long kClearShopAlertTag = 8888;

    /// One shop section's rows: a header record, the shop's goods, a footer record.
    using RowList = std::vector<std::shared_ptr<GoodsModel>>;

    ShoppingCart();
    ~ShoppingCart() override;

    std::shared_ptr<RequestManager> requestManager;
    /// The cart's delivery location, read from the location cache at every appearance; may be absent.
    std::shared_ptr<LocationModel> locationModelFromCache;
    /// The location last chosen in the address picker opened here; passed on at checkout.
    std::shared_ptr<LocationModel> locationModel;
    /// Each shop section's title (the shop's name), in order; section s is entry s - 1.
    std::vector<std::string> sectionTitleArray;
    /// Each shop section's shop record, parallel to `sectionTitleArray`.
    std::vector<std::shared_ptr<MerchantModel>> outletsInfoModelArray;
    /// The row list of each shop section, keyed by the shop's `outletId`, so that two shops of one name
    /// keep their own goods.
    std::map<std::string, RowList> dic;
    /// The shop being opened or checked out.
    std::shared_ptr<MerchantModel> merchantModel;
    /// 0 before the first reply, then 200, 201, 202 or 300.
    long errorStatus = 0;
    /// Set by a decrease of an over-limit quantity; the next load then shows no loading indicator.
    bool isOverrunBool = false;
    /// Each shop section's edit record, keyed by "<section>0": "editing" or "noEditing". It only chooses
    /// how a section is redrawn after one goods was checked; the edit mode itself lives in the records.
    std::map<std::string, std::string> recordEditBtnStatusdic;
    /// The footer row of the shop the shopper was asked to clear.
    std::optional<platform::ui::IndexPath> deleteMultipleIndexPath;
    /// The quantity field a stepper last reported as starting or ending an edit.
    std::weak_ptr<platform::ui::TextField> currentTextView;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::View> errorTipView;

    /// Loads the cart for `location` (latitude and longitude 0 when there is none).
    void loadCartDataByLocation(const std::shared_ptr<LocationModel>& location);
    /// The pull-down: loads the cart for the cached location.
    void refreshData();
    /// A shop section's row list built from the reply's goods: header record, goods, footer record.
    static RowList sectionHeaderAndFooterHandle(const nlohmann::json& cartItems);
    /// Reads a cart reply (null when none came) and an error into `errorStatus` and the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void cartErrorBtnClick();
    /// Presents the address picker ("First"/"SwitchAddressNav") with this screen as its delegate.
    void addressBtnClick();
    /// Presents the login page ("Fourth"/"signinvcNav", on its login page).
    void modalToLogin();
    /// Asks the back end whether the shopper is logged in, then checks out `merchantModel`.
    void checkIfUserLogin(platform::ui::Button& sender);
    void createErrorView();
    /// The row list of shop section `section` (1 and up), or null.
    const RowList* rowListForSection(long section) const;
    /// The row list of the shop whose goods row `indexPath` is, or null when it is no goods row (none, a
    /// header or footer, a shop no longer shown).
    const RowList* goodsRowListAt(const std::optional<platform::ui::IndexPath>& indexPath) const;

    /// Sends a new quantity of goods `prodNo` in row `indexPath` and redraws the shop from the reply; with
    /// `isOverrunBool` set the whole cart is loaded again afterwards.
    void reviseCartGoodsNumByCheckProdsNo(const std::string& checkProdsNo, const std::string& prodNo,
                                          long number, const std::string& outletNo,
                                          const std::string& sellType, platform::ui::IndexPath indexPath);
    /// Deletes every goods of the shop remembered in `deleteMultipleIndexPath`.
    void deleteCartMultipleGoodsWithProdsNo();
    /// The back end's refusal of a quantity ("msg") in an alert.
    void alertTipWithResultDic(const nlohmann::json& reply);
    /// The keyboard covers the bottom of the table while a quantity is typed.
    void keyboardWillShow(const platform::foundation::Notification& notification);
    void keyboardWillHide(const platform::foundation::Notification& notification);

    // Cells.
    void cartItemHeaderCellEditBtnClick(platform::ui::Button& sender) override;
    void cartItemHeaderCellCheckBtnClick(platform::ui::Button& sender) override;
    void cartListItemCellDeleteBtnClick(platform::ui::Button& sender) override;
    void cartListItemCellCheckBtnClick(platform::ui::Button& sender) override;
    void cartItemFooterCellDeleteBtnClick(platform::ui::Button& sender) override;
    void cartItemFooterCellSettleAccountsBtnClick(platform::ui::Button& sender) override;
    void VomoCustomStepperBtnClick(platform::ui::Button& button) override;
    void VomoCustomStepperTFDoneClick(platform::ui::TextField& field) override;
    void VomoCustomStepperMoveView(bool moveUp, platform::ui::TextField& field) override;
    // The clear-shop question.
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;
    // The address picker.
    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override;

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
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    void fillAddressCell(platform::ui::TableViewCell& cell);
    void fillHeaderCell(platform::ui::TableViewCell& cell, const std::string& title,
                        const GoodsModel& header);
    void fillGoodsCell(platform::ui::TableViewCell& cell, const GoodsModel& goods);
    void fillFooterCell(platform::ui::TableViewCell& cell, const std::string& title, const RowList& rows);
    /// Sizes the error view's address bar to the cached location's address text.
    void sizeAddressBar();
    void showErrorView(long status, const std::string& message, const std::string& buttonTitle);
    void setAddressPartsHidden(bool hidden);
    /// Empties the shop sections, so that only the address row stays until the next load.
    void clearSections();
    void showAlert(const std::string& message, const std::string& buttonTitle);
    void handleCartReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    /// Sets the header's and footer's `allSelected` and `allUnSelected` from the shop's goods.
    static void setShopCheckFlags(RowList& rows);
    /// Hides the loading indicator and ends a pull-down.
    void endLoading();

    // Editing (ShoppingCartEditing.cpp).
    /// The goods row holding `view` (a stepper's button or field), found by walking up to its cell.
    std::optional<platform::ui::IndexPath> rowHolding(const platform::ui::View* view) const;
    /// The shop section showing the shop `outletId` now (0 when none does).
    long sectionOfShop(const std::string& outletId) const;
    std::string shopIdOfSection(long section) const;
    /// Stores the shop's rows built from a change's reply ("obj": "cartItems", "priceTotalApp").
    void rebuildSection(const std::string& outletId, const nlohmann::json& reply);
    /// Takes the shop's section away; with no shop left the cart shows its empty state.
    void removeShopSection(const std::string& outletId);
    void showEmptyCart();
    /// Sends the checked list of one shop and redraws it from the reply.
    void selectCartGoods(const std::string& prodsNo, const std::string& outletNo, const std::string& shopId,
                         bool afterOneGoods);
    /// A change's reply that the shopper is not logged in: the cart's login-needed state.
    bool handledLoginNeeded(const nlohmann::json& reply);
    /// Whether a deletion's reply says it was made; otherwise the error or the refusal is told, or the
    /// login-needed state shown.
    bool deletionMade(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);

    std::shared_ptr<platform::ui::Button> errorBtn_;
    std::shared_ptr<platform::ui::Label> errorLbl_;
    std::shared_ptr<platform::ui::Button> addressBar_;
    std::shared_ptr<platform::ui::Label> addressLbl_;
    std::vector<platform::foundation::NotificationCenter::Token> observers_;
    /// The shop of `deleteMultipleIndexPath`, so that a load in between cannot clear another one.
    std::string deleteMultipleShopId_;
};

}  // namespace vomo
