/*
 * Lists the shopper's saved addresses and acts on them. `loadData` fetches the list, and
 * `showAddresses` stores it in `dataArray`, with each address in its own section of one row. A
 * card button first records the address in `selectedLocationModel`. Then it either sets the
 * default, opens the form through the segue carrying `addOrEdit`, or asks before deleting. Each
 * request's completion holds only a weak link, and pending requests are cancelled when the screen
 * disappears. `errorTipsHandle` switches the error view and the "+新建" bar item to match each
 * reply.
 */
#include "app/Location/AddressManagerVC.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerCell.h"
#include "app/Location/AddressManagerVCDelegate.h"
#include "app/Location/SavedAddressList.h"
#include "app/Models/LocationModel.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace vomo {

namespace foundation = platform::foundation;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

// Returned as the section footer height, so that sections are separated only by their 15-point
// headers.
constexpr double kSmallestHeight = 0.000001;
constexpr const char* kNewAddressSegue = "pushtonewaddrfromaddrmanager";

}  // namespace

// The cards keep plain pointers to this screen, so the visible ones are cut loose before it is
// destroyed.
AddressManagerVC::~AddressManagerVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
        for (const auto& cell : mTableView->visibleCells()) {
            if (auto* card = dynamic_cast<AddressManagerCell*>(cell.get())) {
                card->delegate = nullptr;
            }
        }
    }
}

// Must be called only once this screen is owned by a shared pointer, because it relies on
// `shared_from_this`.
std::weak_ptr<AddressManagerVC> AddressManagerVC::weakSelf() {
    return std::static_pointer_cast<AddressManagerVC>(shared_from_this());
}

void AddressManagerVC::loadView() {
    BaseViewController::loadView();
    setTitle("收货地址");
    mTableView = TableView::create(tableFrameBelowBars(), TableView::Style::Grouped);
    mTableView->autoresizingMask = platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight;
    mTableView->registerPrototype(AddressManagerCell::kReuseIdentifier,
                                  [](const std::string&) { return std::make_shared<AddressManagerCell>(); });
    view()->addSubview(mTableView);
}

void AddressManagerVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    std::weak_ptr<AddressManagerVC> weak = weakSelf();
    // The bar item keeps a weak link, so it cannot keep the screen alive.
    addrBarItem = platform::ui::BarButtonItem::initWithTitle(
        "+新建", platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
            if (auto self = weak.lock()) {
                self->pushToNewAddr();
            }
        });
    addrBarItem->setTintColor(platform::ui::Color::darkGrayColor());
    dataArray.clear();
    loadData();
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
}

void AddressManagerVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Unlike the address form, this screen drops its pending requests when it disappears.
    requestManager->cancel();
}

void AddressManagerVC::loadData() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto weak = weakSelf();
    // If the screen is gone when the reply arrives, the reply is dropped.
    requestManager->requestUserAddressListsCompletion(
        [weak](foundation::JsonView reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                self->errorTipsHandle(foundation::JsonView(), error);
                return;
            }
            self->showAddresses(reply);
        });
}

void AddressManagerVC::showAddresses(foundation::JsonView reply) {
    errorTipsHandle(reply, std::nullopt);
    // Only a reply that did not already explain itself on the error view can say "nothing here"; the
    // status left by an earlier reply (a login needed before the shopper logged in) does not count.
    const bool explained = !errorTipView->isHidden();
    // The list is replaced even on an error reply, so it can become empty.
    dataArray = SavedAddressList::addressesInReply(reply);
    mTableView->reloadData();
    if (dataArray.empty() && !explained) {
        showErrorInFront(kErrorNothingHere, "重新加载", foundation::textForKey(reply, "msg"));
    }
}

void AddressManagerVC::errorTipsHandle(foundation::JsonView reply,
                                       const std::optional<foundation::Error>& error) {
    // Starts from the normal state, with the add item shown and the error view hidden. Each
    // failing branch below removes the add item again.
    navigationItem().setRightBarButtonItem(addrBarItem);
    errorTipView->setHidden(true);
    const auto code = foundation::valueForKey(reply, "code");
    // Login is required when "code" is the text "onlogin" or reads as the integer 1. The login
    // screen is then presented straight away.
    if (foundation::textEquals(code, "onlogin") || foundation::integerValue(code) == 1) {
        navigationItem().setRightBarButtonItem(nullptr);
        showErrorInFront(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        modalToLogin(nullptr);
        return;
    }
    if (foundation::integerValue(code) == -1) {
        navigationItem().setRightBarButtonItem(nullptr);
        const auto message = foundation::stringForKey(reply, "msg");
        // Uses the reply's message when there is one, otherwise the stock load-failed text.
        showErrorInFront(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
        return;
    }
    // A reply that is not a dictionary, such as the empty view passed for a network error, shows
    // the error's description.
    if (!reply.isDictionary()) {
        navigationItem().setRightBarButtonItem(nullptr);
        showErrorInFront(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string{});
    }
}

void AddressManagerVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // Only a login reloads the list. A logout leaves the screen as it is.
    if (foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                               "loginsuccess")) {
        navigationItem().setRightBarButtonItem(addrBarItem);
        loadData();
    }
}

void AddressManagerVC::addNewAddressSuccess(bool success) {
    if (success) {
        loadData();
    }
}

void AddressManagerVC::pushToNewAddr() {
    // `prepareForSegue` reads `addOrEdit`, so it has to be set before the segue starts.
    addOrEdit = 1;
    performSegueWithIdentifier(kNewAddressSegue, this);
}

void AddressManagerVC::prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder*) {
    if (segue.identifier() != kNewAddressSegue) {
        return;
    }
    auto form = std::dynamic_pointer_cast<AddNewAddressVC>(segue.destinationViewController());
    if (!form) {
        return;
    }
    form->delegate = std::static_pointer_cast<AddressManagerVC>(shared_from_this());
    form->addOrEdit = addOrEdit;
    // Only an edit passes the selected address. A new address always starts from an empty form.
    form->locationModel = addOrEdit == 1 ? nullptr : selectedLocationModel;
}

void AddressManagerVC::addressManagerCellBtnClick(platform::ui::Button& sender) {
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    // A button whose row cannot be found, or whose section is outside `dataArray`, is ignored.
    if (!indexPath || indexPath->section < 0 || indexPath->section >= static_cast<long>(dataArray.size())) {
        return;
    }
    // The address is stored before any action, because the delete alert and the edit segue read it
    // later.
    selectedLocationModel = dataArray[static_cast<std::size_t>(indexPath->section)];
    foundation::logLine("addressManagerCellBtnClick selected indexPaht.section :" +
                        std::to_string(indexPath->section));
    switch (sender.tag) {
        case AddressManagerCell::kSetDefaultTag:
            setDefaultconsigneeAddress(selectedLocationModel->addressNo);
            break;
        case AddressManagerCell::kEditTag:
            addOrEdit = 0;
            performSegueWithIdentifier(kNewAddressSegue, &sender);
            break;
        case AddressManagerCell::kDeleteTag: {
            auto alert = AlertView::create("温馨提示", "确定要删除?", weakSelf(), "取消", {"删除"});
            alert->setTag(kDeleteAlertTag);
            alert->show();
            break;
        }
        default:
            break;
    }
}

void AddressManagerVC::clickedButtonAtIndex(AlertView& alertView, long buttonIndex) {
    // Index 1 on the delete alert confirms the deletion. Index 0 on the set-default failure alert
    // reloads the list.
    if (alertView.tag() == kDeleteAlertTag && buttonIndex == 1) {
        deleteSelectedAddress();
    } else if (alertView.tag() == kSetDefaultFailedAlertTag && buttonIndex == 0) {
        loadData();
    }
}

void AddressManagerVC::deleteSelectedAddress() {
    if (!selectedLocationModel) {
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto weak = weakSelf();
    requestManager->requestDeleteAddressWithAddressNo(
        selectedLocationModel->addressNo,
        [weak](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                TipAlert::show(error->localizedDescription());
                return;
            }
            // The reply is checked for login or failure codes before its own "code" is read.
            self->errorTipsHandle(foundation::JsonView::of(reply), std::nullopt);
            if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                self->loadData();
                // After a successful delete, the delegate is told as well as the list being
                // reloaded.
                if (auto delegate = self->delegate.lock()) {
                    delegate->addressManagerVCDeleteAddr(true);
                }
            }
        });
}

void AddressManagerVC::setDefaultconsigneeAddress(const std::optional<std::string>& addressNo) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto weak = weakSelf();
    requestManager->requestSetDefaultAddressWithAddressNo(
        addressNo, [weak](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                TipAlert::show(error->localizedDescription());
                return;
            }
            const auto& obj = foundation::dictionaryForKey(reply, "obj");
            // For this request the code sits inside "obj" and has to be the string "0". A number
            // or any other text shows the reply's message instead.
            const auto& code = foundation::valueForKey(obj, "code");
            if (code.is_string() && foundation::textEquals(code, "0")) {
                self->loadData();
                return;
            }
            auto alert = AlertView::create("温馨提示", foundation::textForKey(reply, "msg"), self, "确定");
            // Tagged so that closing this alert with its only button reloads the list.
            alert->setTag(kSetDefaultFailedAlertTag);
            alert->show();
        });
}

void AddressManagerVC::errorBtnClick(platform::ui::Responder* sender) {
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        loadData();
    }
}

long AddressManagerVC::numberOfSectionsInTableView(TableView&) {
    // Each address has its own section, so a section index is also the index into `dataArray`.
    return static_cast<long>(dataArray.size());
}

long AddressManagerVC::numberOfRowsInSection(TableView&, long) {
    return 1;
}

std::shared_ptr<platform::ui::TableViewCell> AddressManagerVC::cellForRowAtIndexPath(TableView& tableView,
                                                                                     IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<AddressManagerCell>(
        tableView.dequeueReusableCellWithIdentifier(AddressManagerCell::kReuseIdentifier, indexPath));
    if (!cell) {
        return nullptr;
    }
    cell->delegate = this;
    // A section outside the data leaves the card showing whatever it showed before.
    if (indexPath.section >= 0 && indexPath.section < static_cast<long>(dataArray.size())) {
        cell->showAddress(*dataArray[static_cast<std::size_t>(indexPath.section)]);
    }
    return cell;
}

double AddressManagerVC::heightForRowAtIndexPath(TableView&, IndexPath) {
    return 100;
}

double AddressManagerVC::heightForHeaderInSection(TableView&, long) {
    return 15;
}

double AddressManagerVC::heightForFooterInSection(TableView&, long) {
    return kSmallestHeight;
}

void AddressManagerVC::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // A tap only flashes the selection. All actions go through the card's buttons.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
