/*
 * Lists the shopper's saved addresses for one shop and lets an order take one of them. loadView
 * builds the table, and viewDidLoad adds the login button, the toolbar and pull-to-refresh. Each
 * appearance and each pull calls loadConsigneeAddress, which requests the list for `shopId`;
 * handleReply then switches between the login and toolbar states and replaces the list. Rows with
 * status 0 are greyed with the out-of-range note, and tapping a status-1 row posts
 * "UserHasChangeAddress", hands the address to `delegate` and pops the screen.
 */
#include "app/Location/SelectSavedAddressVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerVC.h"
#include "app/Location/AddressPickerParts.h"
#include "app/Location/SavedAddressList.h"
#include "app/Location/SelectDeliveryAddressCell.h"
#include "app/Location/SelectSavedAddressVCDelegate.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::foundation::Error;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
namespace foundation = platform::foundation;

SelectSavedAddressVC::SelectSavedAddressVC() = default;

// Detaches the table and buttons from this screen, since they are shared pointers that may be held
// beyond it and would otherwise still point back into it.
SelectSavedAddressVC::~SelectSavedAddressVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (loginBtn) {
        loginBtn->removeTarget(this);
    }
    if (toolbarCntrView) {
        AddressPickerParts::removeToolbarTargets(*toolbarCntrView, this);
    }
}

void SelectSavedAddressVC::loadView() {
    ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(Color::colorWithWhite(0.95));
    mTableView = TableView::create(tableFrameBelowBars());
    mTableView->autoresizingMask = platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight;
    // Dequeuing this identifier builds a code-made SelectDeliveryAddressCell, which
    // cellForRowAtIndexPath casts back to fill it.
    mTableView->registerPrototype(SelectDeliveryAddressCell::kReuseIdentifier,
                                  [](const std::string& identifier) {
                                      return std::make_shared<SelectDeliveryAddressCell>(identifier);
                                  });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    root.addSubview(mTableView);
}

void SelectSavedAddressVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    consigneeAddrArray.clear();
    loginBtn = AddressPickerParts::createLoginButton(this, [this] { modalToLogin(loginBtn.get()); });
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::initWithCustomView(loginBtn));
    toolbarCntrView = AddressPickerParts::createToolbar(
        *view(), this, [this](platform::ui::Button& sender) { addressManagerBtnClick(sender); });
    // The bottom inset equals the toolbar's height so the last row can scroll clear of the toolbar
    // laid over the table.
    mTableView->contentInset.bottom = AddressPickerParts::kToolbarHeight;
    platform::ui::RefreshHeader::install(*mTableView,
                                         BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                             this, "refreshData", [this] { refreshData(); }));
}

void SelectSavedAddressVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    loadConsigneeAddress();
}

void SelectSavedAddressVC::refreshData() {
    loadConsigneeAddress();
}

void SelectSavedAddressVC::loadConsigneeAddress() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The completion owns the screen, so the reply is still handled after the screen is popped.
    auto self = std::static_pointer_cast<SelectSavedAddressVC>(shared_from_this());
    requestManager->requestUserAddressListsWithShopId(
        shopId, [self](foundation::JsonView reply, const std::optional<Error>& error) {
            self->handleReply(reply, error);
        });
}

void SelectSavedAddressVC::handleReply(foundation::JsonView reply, const std::optional<Error>& error) {
    // The HUD and pull-to-refresh spinner stop before any branch, so a failed request does not
    // leave them running.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (auto header = platform::ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
    errorTipsHandle(reply, error);
    // On a transport error the previous list stays as it was.
    if (error) {
        TipAlert::show(error->localizedDescription());
        return;
    }
    const auto code = foundation::valueForKey(reply, "code");
    // The two code checks are independent; any code other than these leaves the login button and
    // toolbar as they were.
    if (foundation::textEquals(code, "onlogin")) {
        errorTipView->setHidden(true);
        toolbarCntrView->setHidden(true);
        loginBtn->setHidden(false);
    }
    if (foundation::textEquals(code, "0")) {
        toolbarCntrView->setHidden(false);
        loginBtn->setHidden(true);
        // A success without a list shows the reply's message in the error tip, without its retry
        // button.
        if (!foundation::hasKey(reply, "obj")) {
            errorTipView->setHidden(false);
            errorBtn->setHidden(true);
            errorLbl->setHidden(false);
            errorLbl->setText(foundation::textForKey(reply, "msg"));
        }
    }
    // The list is replaced after every reply that arrived, whatever its code.
    consigneeAddrArray = SavedAddressList::addressesFromList(foundation::valueForKey(reply, "obj"));
    mTableView->reloadData();
}

void SelectSavedAddressVC::addressManagerBtnClick(platform::ui::Button& sender) {
    auto storyboard = platform::ui::Storyboard::storyboardWithName("First");
    if (!storyboard || !navigationController()) {
        return;
    }
    std::shared_ptr<platform::ui::ViewController> next;
    // The button's tag picks the next screen; the address manager gets this screen as its
    // delegate, and the new-address form gets addOrEdit set before it is pushed.
    if (sender.tag == AddressPickerParts::kAddressManagerTag) {
        next = storyboard->instantiateViewControllerWithIdentifier("AddressManagerVC");
        if (auto list = std::dynamic_pointer_cast<AddressManagerVC>(next)) {
            list->delegate = std::static_pointer_cast<AddressManagerVCDelegate>(
                std::static_pointer_cast<SelectSavedAddressVC>(shared_from_this()));
        }
    } else if (sender.tag == AddressPickerParts::kNewAddressTag) {
        next = storyboard->instantiateViewControllerWithIdentifier("AddNewAddressVC");
        if (auto form = std::dynamic_pointer_cast<AddNewAddressVC>(next)) {
            form->addOrEdit = 1;
        }
    }
    if (next) {
        navigationController()->pushViewController(next, true);
    }
}

void SelectSavedAddressVC::errorBtnClick(platform::ui::Responder* sender) {
    // Only these two error states act; any other leaves the tip as it is.
    if (errorStatus == kErrorLoadFailed) {
        loadConsigneeAddress();
    } else if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    }
}

long SelectSavedAddressVC::numberOfRowsInSection(TableView& /*tableView*/, long /*section*/) {
    return static_cast<long>(consigneeAddrArray.size());
}

std::shared_ptr<TableViewCell> SelectSavedAddressVC::cellForRowAtIndexPath(TableView& tableView,
                                                                           IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<SelectDeliveryAddressCell>(
        tableView.dequeueReusableCellWithIdentifier(SelectDeliveryAddressCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Without a cast cell, or with a row beyond the current list, the row is returned unfilled.
    if (!cell || row >= consigneeAddrArray.size()) {
        return cell;
    }
    const auto& record = *consigneeAddrArray[row];
    cell->showAddress(record);
    // Status 0 marks an address the shop does not deliver to, shown on a light grey row with its
    // note. Any other status shows a white row with the note hidden; setting both ways matters
    // because rows are reused.
    const bool outOfRange = foundation::integerValue(record.status.value_or("")) == 0;
    cell->outOfRangeLbl->setHidden(!outOfRange);
    cell->setBackgroundColor(outOfRange ? Color::colorWithWhite(0.95, 1) : Color::whiteColor());
    return cell;
}

double SelectSavedAddressVC::heightForRowAtIndexPath(TableView& /*tableView*/, IndexPath /*indexPath*/) {
    // Every row is 90 points high, taller than the 60 the cell lays itself out for.
    return 90;
}

void SelectSavedAddressVC::didSelectRowAtIndexPath(TableView& /*tableView*/, IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto receiver = delegate.lock();
    if (row >= consigneeAddrArray.size() || !receiver) {
        return;
    }
    const auto record = consigneeAddrArray[row];
    // Only status 1 can be chosen, so greyed rows and any other status do nothing on tap.
    if (foundation::integerValue(record->status.value_or("")) != 1) {
        return;
    }
    // The change is announced before the delegate hears of it, then the picker pops; nothing is
    // written to the cache here.
    foundation::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    receiver->passSelectSavedAddressVCModel(record);
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

}  // namespace vomo
