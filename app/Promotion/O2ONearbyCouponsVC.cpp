/*
 * Lists nearby coupons page by page in a table with one coupon per section, lets a row claim its
 * coupon or follow a held one to a shop, and shows a dimmed detail card over the navigation stack.
 * viewDidLoad wires the table and its pull and auto-load refresh controls, builds the hidden
 * dimming button and card, reads the cached location and asks for page 1. Each list reply goes
 * through handleListReply, which stops the spinners, lets errorTipsHandle choose an error view,
 * then hands the rows to CouponListPage::apply. Row buttons find their coupon by section through
 * couponAt and keep it in selectedModel, which the claim, the segues and the card then read. _page
 * is shared state: refresh and login set it to 1, loadMore advances it, and the error view's retry
 * asks for it again.
 */
#include "app/Promotion/O2ONearbyCouponsVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/TipAlert.h"
#include "app/Common/TooFrequentAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/CouponListPage.h"
#include "app/Promotion/O2ONearbyCouponsAlertView.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/TextView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// Space above each coupon; since every coupon is its own section, this header is the gap between
// coupons.
constexpr double kNearbyCouponHeaderHeight = 20;
// The show and hide animations both use this duration, so the dimming and the card fade together.
constexpr double kNearbyCouponFadeSeconds = 0.3;

// Wrapped height of `text` in the 11-point system font at `width`, with no height limit; row
// heights are sums of these measurements.
double nearbyCouponTextHeight(const std::string& text, double width) {
    return ui::TextMetric::boundingRectWithSize(text, ui::Size{width, ui::TextMetric::kUnlimited},
                                                ui::Font::systemFontOfSize(11))
        .height();
}

// Missing start or end becomes empty text, so the fixed prefix and joining word appear even when
// both dates are absent.
std::string nearbyCouponDates(const std::optional<std::string>& start,
                              const std::optional<std::string>& end) {
    return "有效期:" + start.value_or("") + "至" + end.value_or("");
}

}  // namespace

// The table is held by the view tree and can outlive the controller, so its data source and
// delegate are cleared before it could call back.
O2ONearbyCouponsVC::~O2ONearbyCouponsVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    // The card and its dimming button stay on the navigation controller's view, which outlives the screen.
    if (bgClickBtn) {
        // The button's action lambda captures a raw `this`, so the target goes before the button
        // is detached.
        bgClickBtn->removeTarget(this);
        bgClickBtn->removeFromSuperview();
    }
    if (mAlertView) {
        mAlertView->removeFromSuperview();
    }
}

// Builds the views in code: a table filling the root and a hidden white bottom bar carrying a
// one-line note.
void O2ONearbyCouponsVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    // Every dequeue with this identifier yields an O2ONearbyCouponsVCCell, which is what lets
    // cellForRowAtIndexPath cast without a check.
    mTableView->registerPrototype(O2ONearbyCouponsVCCell::kReuseIdentifier, [](const std::string&) {
        return std::make_shared<O2ONearbyCouponsVCCell>();
    });
    root.addSubview(mTableView);

    const Rect bounds = root.bounds();
    // Pinned to the bottom edge: with a root 667 high the bar starts at 618, and FlexibleTopMargin
    // keeps it there when the root resizes.
    bottomBar =
        ui::View::create(Rect{0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight});
    bottomBar->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    bottomBar->setBackgroundColor(Color::whiteColor());
    auto note = ui::Label::create(Rect{0, 0, bounds.width(), kBottomBarHeight});
    note->autoresizingMask = ui::View::FlexibleWidth;
    note->textAlignment = ui::TextAlignment::Center;
    note->font = ui::Font::systemFontOfSize(13);
    note->textColor = Color::darkGrayColor();
    note->setText("领到的优惠券可在“我的优惠券”中查看");
    bottomBar->addSubview(note);
    // Stays hidden until the first list reply of any kind; handleListReply shows it.
    bottomBar->setHidden(true);
    root.addSubview(bottomBar);
}

void O2ONearbyCouponsVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("附近优惠券");
    // Replaces the full-bounds frame given in loadView.
    mTableView->setFrame(tableFrameBelowBars());
    mTableView->separatorInset = {0, 0, 0, 0};
    // The bottom bar covers the last 49 points of the list.
    mTableView->contentInset = {0, 0, kBottomBarHeight, 0};
    mTableView->scrollIndicatorInsets = {0, 0, kBottomBarHeight, 0};
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Keeps the bar above the table, whose last rows scroll under it within the insets set above.
    view()->bringSubviewToFront(bottomBar.get());
    dataArray.clear();

    // Pulling down calls refreshData, which starts again from page 1.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    // The footer calls loadMore, which stops the footer at once without a request when hasNext is
    // false.
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // Both overlays are attached to the navigation controller's view only if there is one at this
    // point; otherwise they exist but are never on screen.
    createGrayBackground();
    createO2OCouponDescView();
    // The cached location can be null; requests then send 0 for both coordinates.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    _page = 1;
    _pageSize = kPageSize;
    requestNearbyCoupons(_page, _pageSize);
    // The token is kept in loginObserver_; the handler captures a raw `this`.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
}

void O2ONearbyCouponsVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The card lives on the navigation controller's view, so it is hidden here or it would stay
    // over the next screen.
    removeGrayBackground();
}

// MARK: the list

void O2ONearbyCouponsVC::requestNearbyCoupons(long page, long size) {
    // Each request replaces hudView_, and a reply hides whichever HUD hudView_ points to at that
    // moment.
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // A strong pointer keeps the controller alive until the reply; this needs the controller to be
    // owned by a shared_ptr.
    auto self = std::static_pointer_cast<O2ONearbyCouponsVC>(shared_from_this());
    // Page and size are sent as decimal text, e.g. page 2 of 10 as "2" and "10".
    requestManager->requestO2ONearbyCouponsWithLatitude(
        locationModel ? locationModel->latitude : 0, locationModel ? locationModel->longitude : 0,
        std::to_string(page), std::to_string(size),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleListReply(reply, error);
        });
}

void O2ONearbyCouponsVC::refreshData() {
    _page = 1;
    requestNearbyCoupons(_page, _pageSize);
}

void O2ONearbyCouponsVC::loadMore() {
    // With no next page only the footer is stopped; _page stays as it is.
    if (!hasNext) {
        if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
            footer->endRefreshing();
        }
        return;
    }
    // _page is advanced before the reply, so after a failed page 3 the error view's retry asks for
    // page 3 again.
    _page += 1;
    requestNearbyCoupons(_page, _pageSize);
}

void O2ONearbyCouponsVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void O2ONearbyCouponsVC::handleListReply(const nlohmann::json& reply,
                                         const std::optional<foundation::Error>& error) {
    // The HUD and spinners stop, then the error view is chosen, and the rows are applied even
    // after an error reply.
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    endRefreshing();
    errorTipsHandle(reply, error);
    CouponListPage::apply(reply, dataArray, hasNext, *mTableView);
    // Shown after every reply, including failures.
    bottomBar->setHidden(false);
}

void O2ONearbyCouponsVC::errorTipsHandle(const nlohmann::json& reply,
                                         const std::optional<foundation::Error>& error) {
    // Cleared first so a successful reply removes an error shown by an earlier one.
    errorTipView->setHidden(true);
    // Records the status on every page, so a later retry still knows the list was empty.
    auto nothingHere = [this] {
        errorStatus = kErrorNothingHere;
        // A later page without rows adds nothing and says nothing.
        if (_page == 1) {
            showErrorInFront(kErrorNothingHere, "重新加载", "没有数据");
        }
    };
    // A reply that is not an object, such as null after a failed request, shows the load failure
    // with the error's text or empty text.
    if (!reply.is_object()) {
        showErrorInFront(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    // Any reply carrying "obj" stops here: obj with "rows" is a normal list, obj without it counts
    // as empty, and the code is not read.
    if (foundation::hasKey(reply, "obj")) {
        if (!foundation::hasKey(foundation::valueForKey(reply, "obj"), "rows")) {
            nothingHere();
        }
        return;
    }
    // The login status makes errorBtnClick open the login screen.
    if (foundation::textEquals(code, "onlogin")) {
        showErrorInFront(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        return;
    }
    // Code -1 shows the server's message, or a fixed text when "msg" is absent.
    if (foundation::integerValue(code) == -1) {
        const auto message = foundation::stringForKey(reply, "msg");
        showErrorInFront(kErrorLoadFailed, "重新加载", message.value_or("数据加载失败"));
        return;
    }
    // Any other nonzero code, e.g. 5, sets errorStatus to 200 and shows nothing; errorBtnClick
    // ignores that status.
    if (foundation::integerValue(code) != 0) {
        errorStatus = 200;
        return;
    }
    // Code 0 without "obj" is treated as an empty list.
    nothingHere();
}

void O2ONearbyCouponsVC::errorBtnClick(ui::Responder* sender) {
    // The button's action follows the status of the last reply read by errorTipsHandle or
    // handleClaimReply.
    switch (errorStatus) {
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        case kErrorNothingHere:
        case kErrorLoadFailed:
            requestNearbyCoupons(_page, _pageSize);
            break;
        default:
            break;
    }
}

void O2ONearbyCouponsVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // Only a login success reloads; a logout or a missing key is ignored.
    if (!foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                                "loginsuccess")) {
        return;
    }
    // From the first page: asking for the current one again would add a later page to the list twice.
    _page = 1;
    requestNearbyCoupons(_page, _pageSize);
}

// MARK: a row's buttons

std::shared_ptr<CouponModel> O2ONearbyCouponsVC::couponAt(const std::optional<IndexPath>& indexPath) const {
    // Rows are sections, so only the section is used; with 3 coupons, section 3 or a missing path
    // gives null.
    if (!indexPath || indexPath->section < 0 || indexPath->section >= static_cast<long>(dataArray.size())) {
        return nullptr;
    }
    return dataArray[static_cast<std::size_t>(indexPath->section)];
}

void O2ONearbyCouponsVC::O2ONearbyCouponsVCCellBtnClick(ui::Button& sender) {
    // The claim button itself is looked up in the table; the detail button is looked up through
    // its superview.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    auto coupon = couponAt(indexPath);
    if (!coupon) {
        return;
    }
    // Kept for the segues, the card and the claim reply that follow.
    selelctedIndexPath = indexPath;
    selectedModel = coupon;
    // State 0 claims the coupon; state 1 navigates; any other state does nothing.
    switch (CouponModel::integerOf(coupon->fetchState)) {
        case 1:
            // A single-shop restriction is checked before `difference` and overrides it.
            if (coupon->limitSingleShopId && !coupon->limitSingleShopId->empty()) {
                checkIfShopExist(*coupon->limitSingleShopId);
                return;
            }
            // difference 1 goes back to the root screen, 2 opens the shops list, and any other
            // value does nothing.
            switch (CouponModel::integerOf(coupon->difference)) {
                case 1:
                    if (auto* stack = navigationController()) {
                        stack->popToRootViewControllerAnimated(true);
                    }
                    break;
                case 2:
                    // prepareForSegue passes on the selectedModel set above.
                    performSegueWithIdentifier("pushtoo2ocouponsmerchantslist", this);
                    break;
                default:
                    break;
            }
            break;
        case 0:
            // Absent numbers are passed on as absent.
            requestActivateCouponWithNo(coupon->distributeNo, coupon->schemeNo);
            break;
        default:
            break;
    }
}

void O2ONearbyCouponsVC::requestActivateCouponWithNo(const std::optional<std::string>& distributeNo,
                                                     const std::optional<std::string>& schemeNo) {
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<O2ONearbyCouponsVC>(shared_from_this());
    // The coupon is captured now, so the reply changes the object this request was for even if
    // another row is tapped meanwhile.
    auto coupon = selectedModel;
    requestManager->requestActivateCouponWithDistributeNoOrCouponNo(
        distributeNo, schemeNo, std::string("distributeNo"),
        [self, coupon](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleClaimReply(coupon, reply, error);
        });
}

void O2ONearbyCouponsVC::handleClaimReply(const std::shared_ptr<CouponModel>& coupon,
                                          const nlohmann::json& reply,
                                          const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    // A transport error shows the too-frequent alert when it applies, otherwise a tip with the
    // error's text.
    if (error) {
        if (!TooFrequentAlert::showIfTooFrequent(error)) {
            TipAlert::show(error->localizedDescription());
        }
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    // Codes are compared as text here, "1" and "0", unlike the list reply.
    if (foundation::textEquals(code, "onlogin")) {
        showErrorInFront(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
    } else if (foundation::textEquals(code, "1")) {
        TipAlert::show(foundation::textForKey(reply, "msg"));
    } else if (foundation::textEquals(code, "0") && coupon) {
        // The row turns to the held look here; the list is not asked for again.
        coupon->fetchState = 1;
        // Read from obj.data; the shops list segue passes it on.
        coupon->couponsNo = foundation::stringForKey(
            foundation::dictionaryForKey(foundation::dictionaryForKey(reply, "obj"), "data"), "couponsNo");
        // The whole table reloads because the height can change: validityTextForHeight picks a
        // different text for state 1.
        mTableView->reloadData();
    }
}

void O2ONearbyCouponsVC::checkIfShopExist(const std::string& shopId) {
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<O2ONearbyCouponsVC>(shared_from_this());
    requestManager->requestIfMerchantsHomeExistByOutletId(
        shopId, [self](const nlohmann::json& reply, const std::optional<foundation::Error>&) {
            VomoLoadingView::sharedInstance().hideLoadingHud(self->hudView_);
            const auto& code = foundation::valueForKey(reply, "code");
            if (foundation::textEquals(code, "1") || foundation::textEquals(code, "-1")) {
                TipAlert::show(foundation::textForKey(reply, "msg"));
                return;
            }
            // prepareForSegue gives the shop home selectedModel's shop id.
            self->performSegueWithIdentifier("pushtoo2omerchantshomefromnearbycouponsvc", self.get());
        });
}

void O2ONearbyCouponsVC::O2ONearbyCouponsVCCellSeeDetailBtnClick(ui::Button& sender) {
    // The detail button sits one level deeper in the cell, so its superview is searched.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, sender.superview());
    auto coupon = couponAt(indexPath);
    if (!coupon) {
        return;
    }
    // rowHeightFor reads `expand`, so reloading only this row changes its height.
    coupon->expand = !coupon->expand;
    mTableView->reloadRowsAtIndexPaths({*indexPath}, ui::TableView::RowAnimation::Automatic);
}

// MARK: the detail card

void O2ONearbyCouponsVC::createGrayBackground() {
    // Full-screen, transparent and hidden; once shown, a tap anywhere on it closes the card.
    bgClickBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Screen::mainScreen().bounds());
    bgClickBtn->setBackgroundColor(Color::clearColor());
    bgClickBtn->tag = kDimmingTag;
    bgClickBtn->addTarget(this, "removeGrayBackground", Control::TouchUpInside,
                          [this](Control&) { removeGrayBackground(); });
    bgClickBtn->setHidden(true);
    // Without a navigation controller the button is attached nowhere.
    if (auto* stack = navigationController()) {
        stack->view()->addSubview(bgClickBtn);
    }
}

void O2ONearbyCouponsVC::createO2OCouponDescView() {
    // When the nib yields nothing, showGrayBackgroundBtn and removeGrayBackground return early.
    mAlertView = ui::Nib::firstObjectOfNib<O2ONearbyCouponsAlertView>(O2ONearbyCouponsAlertView::kNibName);
    if (!mAlertView) {
        return;
    }
    mAlertView->setBackgroundColor(Color::clearColor());
    // The card's button reaches O2ONearbyCouponsAlertViewBtnClick through this delegate.
    mAlertView->delegate = std::static_pointer_cast<O2ONearbyCouponsVC>(shared_from_this());
    mAlertView->setHidden(true);
    if (auto* stack = navigationController()) {
        stack->view()->addSubview(mAlertView);
    }
    mAlertView->setCenter(view()->center());
}

void O2ONearbyCouponsVC::showGrayBackgroundBtn() {
    // Needs a selected coupon and a card; otherwise nothing is shown.
    if (!selectedModel || !mAlertView) {
        return;
    }
    const auto& coupon = *selectedModel;
    mAlertView->amountLbl->setText(Utils::convertNumberToString(coupon.faceValue));
    std::optional<std::string> validity;
    // A held coupon shows startTime to endTime; an unclaimed "ts" coupon shows limitDateText; an
    // unclaimed "dc" coupon shows startTimeStr to endTimeStr.
    const long long fetchState = CouponModel::integerOf(coupon.fetchState);
    if (fetchState == 1) {
        validity = "有效期:  " + coupon.startTime.value_or("") + " 至 " + coupon.endTime.value_or("");
    } else if (fetchState == 0 && coupon.couponsType == "ts") {
        validity = coupon.limitDateText.value_or("");
    } else if (fetchState == 0 && coupon.couponsType == "dc") {
        validity = "有效期:  " + coupon.startTimeStr.value_or("") + " 至 " + coupon.endTimeStr.value_or("");
    }
    // For any other state or type, the text view keeps whatever it held from the previous showing.
    if (validity) {
        mAlertView->descTextView->setText(coupon.couponsName.value_or("") + "\n\n" +
                                          coupon.discountText.value_or("") + "\n\n" +
                                          coupon.limitShopText.value_or("") + "\n\n" +
                                          coupon.limitCategoryText.value_or("") + "\n\n" + *validity);
    }
    mAlertView->descTextView->font = ui::Font::systemFontOfSize(17);
    mAlertView->descTextView->textColor = Color::whiteColor();
    mAlertView->descTextView->textAlignment = ui::TextAlignment::Center;
    bgClickBtn->setHidden(false);
    mAlertView->setHidden(false);
    // Local copies, so the animation blocks hold the views rather than `this`.
    auto button = bgClickBtn;
    auto card = mAlertView;
    // The button fades to 30% black while the card becomes opaque.
    ui::View::animateWithDuration(kNearbyCouponFadeSeconds, [button, card] {
        button->setBackgroundColor(Color::blackColor());
        button->setAlpha(0.3);
        card->setAlpha(1);
    });
    Utils::imitateIOS7AlertViewAnimationWithView(*mAlertView, 0.2);
}

void O2ONearbyCouponsVC::removeGrayBackground() {
    // With either view missing there is nothing to hide.
    if (!bgClickBtn || !mAlertView) {
        return;
    }
    auto button = bgClickBtn;
    auto card = mAlertView;
    ui::View::animateWithDuration(
        kNearbyCouponFadeSeconds,
        [button, card] {
            button->setAlpha(0);
            button->setBackgroundColor(Color::clearColor());
            card->setAlpha(0);
        },
        [button, card](bool) {
            card->setHidden(true);
            // A see-through button would still take every touch of the stack.
            button->setHidden(true);
        });
}

void O2ONearbyCouponsVC::O2ONearbyCouponsAlertViewBtnClick(ui::Button&) {
    // The card's own button closes it just as a tap on the dimming does.
    removeGrayBackground();
}

// MARK: navigation

void O2ONearbyCouponsVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // With no selected coupon, the destination is pushed without any data.
    if (!selectedModel) {
        return;
    }
    if (segue.identifier() == "pushtoo2ocouponsmerchantslist") {
        if (auto* shops =
                dynamic_cast<O2ONearbyCouponsMerchantsVC*>(segue.destinationViewController().get())) {
            // couponsNo comes from the list row or from a successful claim reply.
            shops->couponsNo = selectedModel->couponsNo;
            shops->locationModel = locationModel;
        }
    } else if (segue.identifier() == "pushtoo2omerchantshomefromnearbycouponsvc") {
        if (auto* home = dynamic_cast<SellerHome*>(segue.destinationViewController().get())) {
            // Empty when there is no shop id, though this segue follows only a non-empty one from
            // checkIfShopExist.
            home->outletId = selectedModel->limitSingleShopId.value_or("");
        }
    }
}

// MARK: the table

std::string O2ONearbyCouponsVC::validityTextForHeight(const CouponModel& coupon) {
    // Chooses from different fields than the card: a held coupon falls back to limitDateText when
    // either date is missing, and "dc" uses startTime and endTime.
    switch (CouponModel::integerOf(coupon.fetchState)) {
        case 1:
            if (coupon.startTime && coupon.endTime) {
                // Start A and end B give the prefix, A, the joining word and B.
                return nearbyCouponDates(coupon.startTime, coupon.endTime);
            }
            return coupon.limitDateText.value_or("");
        case 0:
            if (coupon.couponsType == "ts") {
                return coupon.limitDateText.value_or("");
            }
            if (coupon.couponsType == "dc") {
                return nearbyCouponDates(coupon.startTime, coupon.endTime);
            }
            return "";
        default:
            return "";
    }
}

double O2ONearbyCouponsVC::rowHeightFor(const CouponModel& coupon) {
    const double width = ui::Screen::mainScreen().bounds().width();
    const double validity = nearbyCouponTextHeight(validityTextForHeight(coupon), width - 140);
    if (!coupon.expand) {
        return validity + 112;
    }
    return validity + nearbyCouponTextHeight(coupon.limitCategoryText.value_or(""), width - 45) +
           nearbyCouponTextHeight(coupon.limitShopText.value_or(""), width - 80) + 132;
}

// One section per coupon, so the section header spaces the coupons.
long O2ONearbyCouponsVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataArray.size());
}

long O2ONearbyCouponsVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

// The cast relies on the prototype registered in loadView; for a missing coupon the cell is
// returned as dequeued.
std::shared_ptr<ui::TableViewCell> O2ONearbyCouponsVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             IndexPath indexPath) {
    auto cell = std::static_pointer_cast<O2ONearbyCouponsVCCell>(
        tableView.dequeueReusableCellWithIdentifier(O2ONearbyCouponsVCCell::kReuseIdentifier, indexPath));
    if (auto coupon = couponAt(indexPath)) {
        // The cell gets a shared pointer to the controller for its button callbacks.
        cell->showNearbyCoupon(*coupon, std::static_pointer_cast<O2ONearbyCouponsVC>(shared_from_this()));
    }
    return cell;
}

double O2ONearbyCouponsVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    auto coupon = couponAt(indexPath);
    // Places outside the rows fall back to the cell's fixed height.
    return coupon ? rowHeightFor(*coupon) : O2ONearbyCouponsVCCell::kRowHeight;
}

double O2ONearbyCouponsVC::heightForHeaderInSection(ui::TableView&, long) {
    return kNearbyCouponHeaderHeight;
}

double O2ONearbyCouponsVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void O2ONearbyCouponsVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Selecting a row only flashes it; actions come from the row's buttons.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
