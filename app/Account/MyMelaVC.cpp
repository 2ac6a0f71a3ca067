/*
 * Drives the "my" centre: a four-section grouped table whose rows depend on the login flag kept in
 * user defaults, refreshed from the server each time the screen appears. getUserInfo and
 * requestLogout send requests whose replies go through handleUserInfo and handleLogout; these
 * rewrite the stored login keys and reload the table, and the login/logout notification also
 * reloads it. Taps on rows, on the two-button row and on the service button lead to segues, web
 * pages, the clear-cache alert or the share panel. The share panel and its dimming button are
 * built once in viewDidLoad and placed on the navigation controller's view when there is one.
 * Alpha animations show and hide them.
 */
#include "app/Account/MyMelaVC.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/Account/CleancacheCell.h"
#include "app/Account/MyMelaSimpleCell.h"
#include "app/Account/MyMelaTableViewCell1.h"
#include "app/Account/MyMelaTelephoneCell.h"
#include "app/Account/MyMelaUserInfoCell.h"
#include "app/Account/MyOrderOuterCell.h"
#include "app/Account/PictureCacheSize.h"
#include "app/Account/UserlogoutCell.h"
#include "app/Common/QKQKUMShareView.h"
#include "app/Common/SignInPage.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Common/WebPageScreen.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/SessionCookies.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/ImageCache.h"
#include "platform/services/ChatService.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// These are reuse identifiers. Each must match a prototype registered in loadView, since
// cellForRowAtIndexPath dequeues by them and casts the result to the matching cell class without
// checking.
constexpr const char* kUserInfoCell = "MyMelaUserInfoCell";
constexpr const char* kButtonsCell = "MyMelaTableViewCell1";
constexpr const char* kSimpleCell = "MyMelaSimpleCell";
constexpr const char* kCacheCell = "CleancacheCell";
constexpr const char* kLogoutCell = "UserlogoutCell";
// This path is appended to AppConfig::baseUrl() to form the link that both WeChat share targets
// carry.
constexpr const char* kDownloadPage = "wap/daro_app_download.html";

// Holds the title text and image name for one plain row; cellForRowAtIndexPath fills it from fixed
// values.
struct SimpleRow {
    const char* title;
    const char* icon;
};

// Section 3, rows 0 to 3.
constexpr SimpleRow kInfoRows[] = {
    {"修改密码", "个人中心_修改密码new1"},
    {"帮助中心", "个人中心_帮助中心new1"},
    {"关于我们", "个人中心_关于我们new1"},
    {"推荐给好友", "个人中心_推荐好友new1"},
};

}  // namespace

// Clears this controller as data source, delegate and target so the table and buttons keep no
// pointer to it. The dimming button and share panel may sit on the navigation controller's view,
// which can outlive this controller, so they are taken off it here.
MyMelaVC::~MyMelaVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (kefuButton_) {
        kefuButton_->removeTarget(this);
    }
    if (bgClickBtn) {
        bgClickBtn->removeTarget(this);
        bgClickBtn->removeFromSuperview();
    }
    if (shareView) {
        shareView->removeFromSuperview();
    }
}

// Reads the flag that handleUserInfo and handleLogout write. Rows and taps read it on each call,
// so it reflects the last reply handled.
bool MyMelaVC::userHasLogin() {
    return foundation::UserDefaults::standard().boolForKey("UserHasLogin");
}

// Builds the grouped table, resizing with the view, and registers one prototype per cell class
// before setting the data source, so any dequeue during the first load finds its identifier.
void MyMelaVC::loadView() {
    BaseViewController::loadView();
    mTableView = ui::TableView::create(tableFrameBelowBars(true), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(
        kUserInfoCell, [](const std::string& id) { return std::make_shared<MyMelaUserInfoCell>(id); });
    mTableView->registerPrototype(
        kButtonsCell, [](const std::string& id) { return std::make_shared<MyMelaTableViewCell1>(id); });
    mTableView->registerPrototype(
        kSimpleCell, [](const std::string& id) { return std::make_shared<MyMelaSimpleCell>(id); });
    mTableView->registerPrototype(kCacheCell,
                                  [](const std::string& id) { return std::make_shared<CleancacheCell>(id); });
    mTableView->registerPrototype(kLogoutCell,
                                  [](const std::string& id) { return std::make_shared<UserlogoutCell>(id); });
    mTableView->registerPrototype(
        "MyOrderOuterCell", [](const std::string& id) { return std::make_shared<MyOrderOuterCell>(id); });
    mTableView->registerPrototype("MyMelaTelephoneCell", [](const std::string& id) {
        return std::make_shared<MyMelaTelephoneCell>(id);
    });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    view()->addSubview(mTableView);
}

void MyMelaVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle("我的");

    // Creates the customer-service button for the right side of the navigation bar; a fixed space
    // of -5 comes before it in the item list.
    kefuButton_ = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, 32, 32));
    kefuButton_->setImage(ui::Image::imageNamed("客服消息"), Control::Normal);
    kefuButton_->accessibilityLabel = "客服消息";
    kefuButton_->addTarget(this, "myKefu", Control::TouchUpInside, [this](Control&) { myKefu(); });
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-5), ui::BarButtonItem::initWithCustomView(kefuButton_)});

    // The dimming button is added to the container before the share panel, so the panel comes
    // after it among the container's subviews and is drawn above it.
    createGrayBackground();
    createShareView();

    // A login or logout posted elsewhere, including the one handleLogout posts, reloads the table
    // through this observer.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification&) { userLoginOrLogoutSuccess(); });
}

void MyMelaVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The request manager is made on the first appearance and then kept. Every appearance asks the
    // server for user info, so the login state is rechecked each time the screen comes back.
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    getUserInfo();
}

void MyMelaVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Hides the share panel on leaving, since it lives on the navigation controller's view and
    // would otherwise stay over the next screen.
    removeGrayBackground();
}

// User info.

void MyMelaVC::getUserInfo() {
    // The strong pointer captured by the reply block keeps the controller alive until the reply
    // arrives. A reply that carries an error, or is not a JSON object, counts as a transport
    // failure.
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
    auto self = std::static_pointer_cast<MyMelaVC>(shared_from_this());
    requestManager->requestGetUserInfoCompletion(
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
            self->handleUserInfo(reply, error.has_value() || !reply.is_object());
        });
}

void MyMelaVC::handleUserInfo(const nlohmann::json& reply, bool transportFailed) {
    // Without a reply nothing is known about the session, so the stored state stays as it was.
    if (transportFailed) {
        mTableView->reloadData();
        return;
    }
    // Cleared first so the name label falls back to the login text unless this reply supplies a
    // mobile number.
    userMobile.reset();
    auto& defaults = foundation::UserDefaults::standard();
    const auto& code = foundation::valueForKey(reply, "code");
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // A code of "onlogin" or any nonzero integer means there is no session: the flag turns false
    // and the name is dropped. For example, {"code":0,"obj":{"mobile":"m","id":"7"}} takes the
    // next branch and stores true, "m" and "7".
    if (foundation::textEquals(code, "onlogin") || foundation::integerValue(code) != 0) {
        defaults.setBool(false, "UserHasLogin");
        defaults.removeObjectForKey("UserName");
        defaults.synchronize();
    } else if (obj.is_object()) {
        userMobile = foundation::stringForKey(obj, "mobile");
        defaults.setBool(true, "UserHasLogin");
        if (userMobile) {
            defaults.setString(*userMobile, "UserName");
        } else {
            defaults.removeObjectForKey("UserName");
        }
        if (auto memberId = foundation::stringForKey(obj, "id")) {
            defaults.setString(*memberId, "UserId");
        } else {
            defaults.removeObjectForKey("UserId");
        }
        defaults.synchronize();
    } else {
        // A zero code without an object under "obj" also counts as logged out, and this branch
        // removes the user id as well.
        defaults.setBool(false, "UserHasLogin");
        defaults.removeObjectForKey("UserName");
        defaults.removeObjectForKey("UserId");
        defaults.synchronize();
    }
    // Reloads after every reply that did not fail in transport, so section 3's row count and the
    // name label follow the new flag.
    mTableView->reloadData();
}

// Logout.

void MyMelaVC::requestLogout() {
    // The loading view covers this view until the reply arrives; the strong capture keeps the
    // controller, and so its view, available for hiding it.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto self = std::static_pointer_cast<MyMelaVC>(shared_from_this());
    requestManager->requestLogoutCompletion(
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            self->handleLogout(reply, error.has_value() || !reply.is_object());
        });
}

void MyMelaVC::handleLogout(const nlohmann::json& reply, bool transportFailed) {
    // The session ends here only once the back end has ended it; otherwise the shopper stays logged in
    // locally while the server session lives on.
    if (transportFailed || foundation::integerForKey(reply, "code") != 0) {
        TipAlert::show("退出失败，请重试");
        return;
    }
    // Local teardown runs only after a confirmed logout, in this order: the chat session, the
    // stored location, the cookies and then the login keys, before observers are told.
    platform::services::ChatService::shared().logout();
    AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
    SessionCookies::remove();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(false, "UserHasLogin");
    defaults.removeObjectForKey("UserName");
    defaults.removeObjectForKey("UserId");
    defaults.synchronize();
    foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                         nlohmann::json{{"LoginOrLogout", "logoutsuccess"}});
    // Asks the server again so the table reflects the server's view of the session after logout.
    getUserInfo();
}

// This is the target of the login/logout observer. Reloading re-reads the login flag for the row
// count and the labels.
void MyMelaVC::userLoginOrLogoutSuccess() {
    if (mTableView) {
        mTableView->reloadData();
    }
}

// Picture cache.

std::string MyMelaVC::calculateCacheSize() {
    // Supplies the text for the cache row's size label. It is recomputed each time that row is
    // dequeued, so a reload shows the current size.
    return PictureCacheSize::calculateCacheSize();
}

void MyMelaVC::clearTmpPics() {
    auto& cache = platform::net::ImageCache::shared();
    // cleanDisk runs before clearDisk. The reload happens only in clearDisk's completion, and only
    // while the controller still exists, so the cache row then shows the new size.
    cache.cleanDisk();
    std::weak_ptr<MyMelaVC> weakSelf = std::static_pointer_cast<MyMelaVC>(shared_from_this());
    cache.clearDisk([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->mTableView->reloadData();
        }
    });
}

void MyMelaVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Only button index 1 on the alert tagged kClearCacheAlertTag clears the cache; other indices
    // and other alerts are ignored.
    if (buttonIndex == 1 && alertView.tag() == kClearCacheAlertTag) {
        clearTmpPics();
    }
}

// Share panel.

ui::View& MyMelaVC::panelContainer() {
    // Prefers the navigation controller's view so the overlay also covers the navigation bar.
    // Without a navigation controller, the controller's own view is used.
    if (auto* navigation = navigationController()) {
        return *navigation->view();
    }
    return *view();
}

void MyMelaVC::createGrayBackground() {
    // Creates a transparent, screen-sized button that stays hidden until the share panel is shown;
    // tapping it hides the panel again.
    bgClickBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Screen::mainScreen().bounds());
    bgClickBtn->setBackgroundColor(Color::clearColor());
    bgClickBtn->tag = kGrayBackgroundTag;
    bgClickBtn->accessibilityIdentifier = "shareBackground";
    bgClickBtn->addTarget(this, "removeGrayBackground", Control::TouchUpInside,
                          [this](Control&) { removeGrayBackground(); });
    panelContainer().addSubview(bgClickBtn);
    bgClickBtn->setHidden(true);
}

void MyMelaVC::createShareView() {
    // When the view file yields no panel, shareView stays null; the show and hide methods then
    // return at once, so the recommend row does nothing for logged-out users.
    shareView = ui::Nib::firstObjectOfNib<QKQKUMShareView>(QKQKUMShareView::kNibName);
    if (!shareView) {
        return;
    }
    shareView->setBackgroundColor(Color::whiteColor());
    // The cast yields null unless this controller implements the panel's delegate, in which case
    // the panel reports nowhere.
    shareView->delegate = std::dynamic_pointer_cast<QKQKUMShareViewDelegate>(shared_from_this());
    shareView->setHidden(true);
    panelContainer().addSubview(shareView);
    // The panel is centred on this controller's view centre, although it lives in the container
    // view.
    shareView->setCenter(view()->center());
}

void MyMelaVC::showGrayBackgroundBtn() {
    if (!shareView) {
        return;
    }
    // Both views are unhidden before the animation, which then dims the background to 0.3 black
    // and fades the panel in.
    bgClickBtn->setHidden(false);
    shareView->setHidden(false);
    ui::View::animateWithDuration(0.3, [this] {
        bgClickBtn->setAlpha(0.3);
        bgClickBtn->setBackgroundColor(Color::blackColor());
        shareView->setAlpha(1);
    });
    Utils::imitateIOS7AlertViewAnimationWithView(*shareView, 0.2);
}

void MyMelaVC::removeGrayBackground() {
    if (!shareView) {
        return;
    }
    // Fades both views to transparent. Only the panel is hidden at the end, through a weak pointer
    // so the completion does not keep it alive; the background button is left unhidden at alpha 0.
    ui::View::animateWithDuration(
        0.3,
        [this] {
            bgClickBtn->setAlpha(0);
            bgClickBtn->setBackgroundColor(Color::clearColor());
            shareView->setAlpha(0);
        },
        [panel = std::weak_ptr<QKQKUMShareView>(shareView)](bool) {
            if (auto view = panel.lock()) {
                view->setHidden(true);
            }
        });
}

void MyMelaVC::QKQKUMShareViewBtnClick(ui::Button& sender) {
    namespace services = platform::services;
    auto& share = services::ShareService::shared();
    // Both WeChat targets get the same link before the tag is checked, even when the tap is then
    // ignored.
    const std::string link = AppConfig::baseUrl() + kDownloadPage;
    share.wechatSessionData.url = link;
    share.wechatTimelineData.url = link;
    // An empty title is replaced by kDefaultShareTitle and kept for later shares.
    if (shareTitle.empty()) {
        shareTitle = kDefaultShareTitle;
    }
    services::SharePlatform target;
    // Only the friend and friend-circle tags share; any other tag returns without posting.
    if (sender.tag == QKQKUMShareView::kFriendTag) {
        target = services::SharePlatform::WechatSession;
    } else if (sender.tag == QKQKUMShareView::kFriendCircleTag) {
        target = services::SharePlatform::WechatTimeline;
    } else {
        return;
    }
    std::weak_ptr<MyMelaVC> weakSelf = std::static_pointer_cast<MyMelaVC>(shared_from_this());
    // The result block holds the controller weakly. Only a success response closes the panel and
    // logs.
    share.postSNSWithTypes({target}, shareTitle, "ic_share", false, false, this,
                           [weakSelf](int responseCode) {
                               if (responseCode != services::kShareResponseSuccess) {
                                   return;
                               }
                               if (auto self = weakSelf.lock()) {
                                   self->removeGrayBackground();
                               }
                               foundation::logLine("分享成功！");
                           });
}

// Navigation.

void MyMelaVC::myKefu() {
    // This segue is registered in MyCentreScreens with "MyMelaVC" as its source and pushes the
    // customer-service message list.
    performSegueWithIdentifier("pushToXnKeFuVC", this);
}

void MyMelaVC::myMelaTableViewCell1BtnClick(ui::Button& sender) {
    // Uses the tags set by MyMelaTableViewCell1: 9999 leads to the orders and 10000 to the
    // coupons. The button itself is passed as the sender.
    if (sender.tag == MyMelaTableViewCell1::kLeftTag) {
        performSegueWithIdentifier("pushtomyorder", &sender);
    } else if (sender.tag == MyMelaTableViewCell1::kRightTag) {
        performSegueWithIdentifier("pushtomycoupons", &sender);
    }
}

void MyMelaVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder* /*sender*/) {
    // Only the login segue needs setup. Its destination should be a navigation controller whose
    // top page is a SignInPage; if either cast fails, the page is left untouched.
    if (segue.identifier() != "modaltologin") {
        return;
    }
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(segue.destinationViewController().get())) {
        if (auto* page = dynamic_cast<SignInPage*>(navigation->topViewController().get())) {
            page->setURLType(0);
        }
    }
}

void MyMelaVC::openWebPage(const std::string& path) {
    auto first = ui::Storyboard::storyboardWithName("First");
    // Web pages come from "HomeBannerItemWebVC" in the "First" file. A missing file, a page of the
    // wrong type or a missing navigation controller only logs the path.
    auto page = first ? first->instantiateViewControllerWithIdentifier("HomeBannerItemWebVC") : nullptr;
    auto* web = dynamic_cast<WebPageScreen*>(page.get());
    if (web == nullptr || navigationController() == nullptr) {
        foundation::logLine("MyMelaVC: no web page screen for " + path);
        return;
    }
    // The base address ends in "/" and the path starts with one; the back end reads "//" as "/".
    web->setUrlString(AppConfig::baseUrl() + path);
    navigationController()->pushViewController(page, true);
}

// Table.

long MyMelaVC::numberOfSectionsInTableView(ui::TableView&) {
    // The four sections hold the user info and buttons, returns, addresses, and then the
    // information and settings rows.
    return 4;
}

long MyMelaVC::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case 0:
            return 2;
        case 1:
        case 2:
            return 1;
        case 3:
            // When logged in, section 3 gains row 5, the logout button; rows 0 to 4 are the same
            // either way.
            return userHasLogin() ? 6 : 5;
        default:
            return 0;
    }
}

std::shared_ptr<ui::TableViewCell> MyMelaVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   IndexPath indexPath) {
    const auto [section, row] = indexPath;
    // The name label shows the mobile number from the last user-info reply, or the login text when
    // there is none.
    if (section == 0 && row == 0) {
        auto cell = std::static_pointer_cast<MyMelaUserInfoCell>(
            tableView.dequeueReusableCellWithIdentifier(kUserInfoCell, indexPath));
        cell->nameLbl->setText(userMobile ? *userMobile : "登录/注册");
        return cell;
    }
    if (section == 0) {
        auto cell = std::static_pointer_cast<MyMelaTableViewCell1>(
            tableView.dequeueReusableCellWithIdentifier(kButtonsCell, indexPath));
        // Set on every dequeue, since the cell holds its delegate weakly; the cast is null if this
        // controller does not implement the delegate.
        cell->delegate = std::dynamic_pointer_cast<MyMelaTableViewCell1Delegate>(shared_from_this());
        return cell;
    }
    // Rows 4 and 5 of section 3 are handled before the plain rows, so kInfoRows is indexed only
    // with rows 0 to 3.
    if (section == 3 && row == 4) {
        auto cell = std::static_pointer_cast<CleancacheCell>(
            tableView.dequeueReusableCellWithIdentifier(kCacheCell, indexPath));
        cell->cacheSize->setText(calculateCacheSize());
        cell->imgView->setImage(ui::Image::imageNamed("清除图片缓存"));
        return cell;
    }
    if (section == 3 && row == 5) {
        auto cell = std::static_pointer_cast<UserlogoutCell>(
            tableView.dequeueReusableCellWithIdentifier(kLogoutCell, indexPath));
        auto& button = *cell->logoutBtn;
        button.layer().masksToBounds = true;
        button.layer().cornerRadius = 4;
        button.layer().borderWidth = 0.7;
        button.layer().borderColor = Color::redColor();
        // The logout row acts through its button rather than through row selection; taps go to
        // logoutAction.
        button.addTarget(this, "logoutAction", Control::TouchUpInside, [this](Control&) { logoutAction(); });
        return cell;
    }
    auto cell = std::static_pointer_cast<MyMelaSimpleCell>(
        tableView.dequeueReusableCellWithIdentifier(kSimpleCell, indexPath));
    // Sections 1 and 2 each have one fixed row; section 3 takes its row's entry from kInfoRows.
    SimpleRow content{};
    if (section == 1) {
        content = {"退货退款", "个人中心_退货退款new1"};
    } else if (section == 2) {
        content = {"管理地址", "个人中心_收获地址"};
    } else {
        content = kInfoRows[row];
    }
    cell->tTitleLbl->setText(content.title);
    cell->imgView->setImage(ui::Image::imageNamed(content.icon));
    // A single couponLab is shared, and adding it to this cell takes it from whichever cell held
    // it before. Its frame comes from the title's centre: a title at (45, 12, 120, 20) centres at
    // (105, 22), which gives (155, 13, 100, 20).
    if (section == 3 && row == 3) {
        if (!couponLab) {
            couponLab = ui::Label::create();
            couponLab->setText("(优惠券)");
            couponLab->font = ui::Font::systemFontOfSize(14);
            couponLab->textColor = Color::redColor();
        }
        const auto title = cell->tTitleLbl->frame();
        const auto centre = cell->tTitleLbl->center();
        couponLab->setFrame(Rect(centre.x + 50, centre.y - 9, 100, title.size.height));
        cell->contentView().addSubview(couponLab);
    } else if (couponLab && couponLab->superview() == &cell->contentView()) {
        // A reused cell must not carry the badge to another row.
        couponLab->removeFromSuperview();
    }
    return cell;
}

double MyMelaVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        // These heights match the cells' own frames: 120 for the user info, 60 for the buttons, 75
        // for logout and 44 for the rest.
        return indexPath.row == 0 ? 120 : 60;
    }
    if (indexPath.section == 3 && indexPath.row == 5) {
        return 75;
    }
    return 44;
}

double MyMelaVC::heightForHeaderInSection(ui::TableView&, long section) {
    // Section 0 has no header, so the user-info row starts at the top; the other sections are
    // separated by 15 points.
    return section == 0 ? ui::TableView::kNoHeight : 15;
}

double MyMelaVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void MyMelaVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The login flag is read once per tap. The buttons row (section 0, row 1) acts only through
    // its buttons, so selecting it does nothing.
    const bool loggedIn = userHasLogin();
    const auto [section, row] = indexPath;
    if (section == 0 && row == 0) {
        if (!loggedIn) {
            performSegueWithIdentifier("modaltologin", this);
        }
    } else if (section == 1) {
        performSegueWithIdentifier("pushtorefundlist", this);
    } else if (section == 2) {
        // The address list lives in the "First" file; if that file or the navigation controller is
        // missing, the tap does nothing.
        auto first = ui::Storyboard::storyboardWithName("First");
        auto addresses = first ? first->instantiateViewControllerWithIdentifier("AddressManagerVC") : nullptr;
        if (addresses && navigationController()) {
            navigationController()->pushViewController(addresses, true);
        }
    } else if (section == 3) {
        switch (row) {
            case 0:
                // Changing the password needs a session; without one, modalToLogin is called
                // instead.
                if (loggedIn) {
                    openWebPage("/wap/sso-v1/getModifyPwd.do");
                } else {
                    modalToLogin(this);
                }
                break;
            case 1:
                openWebPage("/wap/helpcenter.html");
                break;
            case 2:
                openWebPage("/wap/aboutus.html");
                break;
            case 3:
                // When logged in, the recommend row performs "pushtoMyMelaVC"; when logged out, it
                // shows the share panel instead.
                if (loggedIn) {
                    performSegueWithIdentifier("pushtoMyMelaVC", this);
                } else {
                    showGrayBackgroundBtn();
                }
                break;
            case 4: {
                // The answer to this confirmation arrives in clickedButtonAtIndex, where the tag
                // picks out this alert.
                auto alert = ui::AlertView::create(
                    "温馨提示", "清理图片缓存?",
                    std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), "取消", {"确定"});
                alert->setTag(kClearCacheAlertTag);
                alert->show();
                break;
            }
            // Row 5, the logout row, does nothing on selection.
            default:
                break;
        }
    }
}

}  // namespace vomo
