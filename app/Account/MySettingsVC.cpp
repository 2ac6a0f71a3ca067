/*
 * Runs the settings page as a grouped table of two one-row sections: the picture cache's size and
 * the logout. Tapping the cache row asks for confirmation in an alert tagged 8888, and its confirm
 * button clears the disk cache, then reloads the table so the size is measured again. Tapping the
 * logout row shows a loading indicator and asks the back end to log out. Only a reply with code 0
 * clears the stored location, the session cookies, "UserHasLogin" and "UserName" and pops the
 * page. The page also pops when another screen posts a logout success.
 */
#include "app/Account/MySettingsVC.h"

#include <nlohmann/json.hpp>

#include "app/Account/CleancacheCell.h"
#include "app/Account/PictureCacheSize.h"
#include "app/Account/UserlogoutCell.h"
#include "app/Account/VersionTbCell.h"
#include "app/Common/SignInPage.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/SessionCookies.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {
constexpr const char* kSettingsCacheCell = "CleancacheCell";
constexpr const char* kSettingsLogoutCell = "UserlogoutCell";
}  // namespace

// The table keeps data-source and delegate pointers to this page, so they are cleared before the
// page goes.
MySettingsVC::~MySettingsVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void MySettingsVC::loadView() {
    ViewController::loadView();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(kSettingsCacheCell,
                                  [](const std::string& id) { return std::make_shared<CleancacheCell>(id); });
    mTableView->registerPrototype(kSettingsLogoutCell, [](const std::string& id) {
        auto cell = std::make_shared<UserlogoutCell>(id);
        // The row is what logs out; the button only shows it.
        cell->logoutBtn->userInteractionEnabled = false;
        return cell;
    });
    mTableView->registerPrototype("VersionTbCell",
                                  [](const std::string& id) { return std::make_shared<VersionTbCell>(id); });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    view()->addSubview(mTableView);
}

void MySettingsVC::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem().setTitle("设置");
    // requestManager is set only here, and requestLogout and viewDidDisappear use it, so both rely
    // on the view having loaded.
    requestManager = RequestManager::manager();
    // Logins and logouts both arrive under this name; userLogoutSuccess ignores the logins.
    logoutObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLogoutSuccess(notification.userInfo()); });
}

void MySettingsVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    requestManager->cancel();
}

std::string MySettingsVC::calculateCacheSize() {
    return PictureCacheSize::calculateCacheSize();
}

void MySettingsVC::clearTmpPics() {
    auto& cache = platform::net::ImageCache::shared();
    // cleanDisk first removes the expired files, then clearDisk empties the folder; the reload
    // runs cellForRowAtIndexPath again, which measures the emptied folder.
    cache.cleanDisk();
    // Held weakly, so a page closed before the clearing ends is not kept alive and skips the
    // reload.
    std::weak_ptr<MySettingsVC> weakSelf = std::static_pointer_cast<MySettingsVC>(shared_from_this());
    cache.clearDisk([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->mTableView->reloadData();
        }
    });
}

void MySettingsVC::requestLogout() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<MySettingsVC> weakSelf = std::static_pointer_cast<MySettingsVC>(shared_from_this());
    requestManager->requestLogoutCompletion(
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // If the page is gone when the reply arrives, the callback returns at once.
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            // A transport error, or a reply that is not a JSON object, counts as a failure, so
            // handleLogout never reads "code" from an array or a null.
            self->handleLogout(reply, error.has_value() || !reply.is_object());
        });
}

void MySettingsVC::handleLogout(const nlohmann::json& reply, bool transportFailed) {
    // Only the back end's word ends the session; a lost request leaves the shopper logged in.
    if (transportFailed || foundation::integerForKey(reply, "code") != 0) {
        TipAlert::show("退出失败，请重试");
        return;
    }
    // Runs only on code 0, and ends the local session with the same keys SignInVC sets on login:
    // "UserHasLogin" becomes false and "UserName" is removed, and synchronize writes them out.
    AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
    SessionCookies::remove();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(false, "UserHasLogin");
    defaults.removeObjectForKey("UserName");
    defaults.synchronize();
}

void MySettingsVC::userLogoutSuccess(const nlohmann::json& userInfo) {
    // Only a post whose "LoginOrLogout" is "logoutsuccess" closes the page; "loginsuccess" posts
    // and posts without the key are ignored.
    if (!foundation::textEquals(foundation::valueForKey(userInfo, "LoginOrLogout"), "logoutsuccess")) {
        return;
    }
    foundation::logLine("userLogoutSuccess: " + foundation::description(userInfo));
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(false);
    }
}

void MySettingsVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder* /*sender*/) {
    // Only the "userlogout" segue is prepared; any other passes through untouched.
    if (segue.identifier() != "userlogout") {
        return;
    }
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(segue.destinationViewController().get())) {
        if (auto* page = dynamic_cast<SignInPage*>(navigation->topViewController().get())) {
            // 3 is the logout kind in SignInVC's numbering, so the sign-in page opens the logout
            // address. The cookies are removed as the segue begins, before that page loads.
            page->setURLType(3);
        }
    }
    SessionCookies::remove();
}

void MySettingsVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Index 1 is "确定", the only other button after "取消" at 0. The tag check stops any other alert
    // that reports to this delegate from clearing the cache.
    if (buttonIndex == 1 && alertView.tag() == kClearCacheAlertTag) {
        clearTmpPics();
    }
}

long MySettingsVC::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

// Each of the two sections has exactly one row.
long MySettingsVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> MySettingsVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       IndexPath indexPath) {
    // Section 0 is the cache row; any other section, which here can only be 1, gets the logout
    // row.
    if (indexPath.section == 0) {
        auto cell = std::static_pointer_cast<CleancacheCell>(
            tableView.dequeueReusableCellWithIdentifier(kSettingsCacheCell, indexPath));
        // The folder is measured each time the row is drawn, so the reload after a clearing shows
        // the new size.
        cell->cacheSize->setText(calculateCacheSize());
        cell->imgView->setImage(ui::Image::imageNamed("清除图片缓存"));
        return cell;
    }
    return tableView.dequeueReusableCellWithIdentifier(kSettingsLogoutCell, indexPath);
}

std::optional<std::string> MySettingsVC::titleForHeaderInSection(ui::TableView&, long section) {
    switch (section) {
        case 0:
            return "清除图片缓存";
        case 1:
            return "退出登录";
        default:
            // Only reached for a section number above 1, which the table's two sections never
            // produce; it gives an empty title.
            return "";
    }
}

double MySettingsVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return 45;
}

void MySettingsVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The alert reports back to clickedButtonAtIndex, with this page as its delegate.
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto alert = ui::AlertView::create(
            "温馨提示", "清理图片缓存?", std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()),
            "取消", {"确定"});
        alert->setTag(kClearCacheAlertTag);
        alert->show();
    } else if (indexPath.section == 1) {
        // The whole row acts as the logout control, since the button inside it was made inert when
        // the prototype was registered.
        requestLogout();
    }
}

}  // namespace vomo
