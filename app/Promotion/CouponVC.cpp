/*
 * The shopper's coupon centre, built on CouponPagesVC and starting on unused coupons. It adds an
 * "激活" bar button, a bottom bar with the rules and history buttons, and handlers for each row's
 * buttons. Segues are registered here against the storyboard. The activation page gets this screen
 * as its delegate and reloads the list after a success. A row's use button sends the shopper to a
 * single shop, the first tab or the nearby shops, depending on the coupon; its detail button
 * switches the row between the short and long heights from rowHeightFor.
 */
#include "app/Promotion/CouponVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/ActivateCouponVC.h"
#include "app/Promotion/O2OCouponsDescVC.h"
#include "app/Promotion/O2OHistoryCouponVC.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;

namespace {

constexpr const char* kCouponCentreClass = "CouponVC";
// The state codes of the four tabs, in tab order.
constexpr long kCouponCentreTabStates[] = {0, 1, 2, 4};

// Height of the text wrapped at `width` in an 11-point system font, with no height limit.
double couponCentreTextHeight(const std::string& text, double width) {
    return ui::TextMetric::boundingRectWithSize(text, ui::Size{width, ui::TextMetric::kUnlimited},
                                                ui::Font::systemFontOfSize(11))
        .height();
}

}  // namespace

// Registers the centre and its three push segues, each starting from the centre, so
// performSegueWithIdentifier below can find their pages.
void CouponVC::registerIn(ui::Storyboard& file) {
    using Kind = ui::Storyboard::SegueKind;
    file.registerViewController(kCouponCentreClass,
                                [](ui::Storyboard&) { return std::make_shared<CouponVC>(); });
    file.registerSegue(
        "pushtoactivatecoupon", Kind::Push,
        [](ui::Storyboard&) { return std::make_shared<ActivateCouponVC>(); }, kCouponCentreClass);
    file.registerSegue(
        "pushtocoupondesc", Kind::Push, [](ui::Storyboard&) { return std::make_shared<O2OCouponsDescVC>(); },
        kCouponCentreClass);
    file.registerSegue(
        "pushtohistorycoupons", Kind::Push,
        [](ui::Storyboard&) { return std::make_shared<O2OHistoryCouponVC>(); }, kCouponCentreClass);
}

std::shared_ptr<CouponVC> CouponVC::self() {
    return std::static_pointer_cast<CouponVC>(shared_from_this());
}

// The bottom bar is kBottomBarHeight tall and pinned to the view's bottom. Each button is half the
// width less 22.5: on a 375-point width both are 165 wide, at x 15 and x 195.
void CouponVC::loadView() {
    CouponPagesVC::loadView();
    const ui::Rect bounds = view()->bounds();
    bottomBar =
        ui::View::create(ui::Rect{0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight});
    bottomBar->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    bottomBar->setBackgroundColor(Color::whiteColor());
    const double half = bounds.width() / 2;
    leftBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Rect{15, 7, half - 22.5, 35});
    leftBtn->setTitle(std::string("使用规则"), ui::Control::Normal);
    rightBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Rect{half + 7.5, 7, half - 22.5, 35});
    rightBtn->setTitle(std::string("历史优惠券"), ui::Control::Normal);
    rightBtn->autoresizingMask = ui::View::FlexibleLeftMargin;
    for (const auto& button : {leftBtn, rightBtn}) {
        button->setTitleColor(Color::darkGrayColor(), ui::Control::Normal);
        button->titleLabel().font = ui::Font::systemFontOfSize(14);
        bottomBar->addSubview(button);
    }
    leftBtn->addTarget(this, "pushToCouponsDesc:", ui::Control::TouchUpInside, [this](ui::Control&) {
        performSegueWithIdentifier("pushtocoupondesc", leftBtn.get());
    });
    rightBtn->addTarget(this, "pushToHistoryCoupons:", ui::Control::TouchUpInside, [this](ui::Control&) {
        performSegueWithIdentifier("pushtohistorycoupons", rightBtn.get());
    });
    view()->addSubview(bottomBar);
}

void CouponVC::prepareList() {
    setTitle("我的优惠券");
    // The bar button holds the screen weakly and does nothing once the screen is gone.
    std::weak_ptr<CouponVC> weakSelf = self();
    auto activate = ui::BarButtonItem::initWithTitle(
        "激活", ui::BarButtonItem::Style::Plain, [weakSelf](ui::BarButtonItem&) {
            if (auto screen = weakSelf.lock()) {
                screen->performSegueWithIdentifier("pushtoactivatecoupon", screen.get());
            }
        });
    activate->setTintColor(Color::darkGrayColor());
    navigationItem().setRightBarButtonItem(activate);

    // The bottom bar covers the last 49 points of the list.
    mTableView->contentInset = {0, 0, kBottomBarHeight, 0};
    mTableView->scrollIndicatorInsets = {0, 0, kBottomBarHeight, 0};

    // The bar stays hidden until the first list reply turns it on in didReadReply.
    bottomBar->setHidden(true);
    for (auto* button : {leftBtn.get(), rightBtn.get()}) {
        button->layer().cornerRadius = 4;
        button->layer().borderWidth = 1;
        button->layer().borderColor = Color::lightGrayColor();
        button->layer().masksToBounds = true;
    }
    view()->bringSubviewToFront(bottomBar.get());

    // The cached location is passed on to the nearby shops page in goToUse.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    tabDataArray = {"未使用", "已使用", "已过期", "使用中"};
    // Because this runs before the base class's first request, the centre opens on state 0, the
    // "未使用" tab.
    couponType = 0;
}

void CouponVC::didReadReply() {
    bottomBar->setHidden(false);
}

void CouponVC::viewWillDisappear(bool animated) {
    CouponPagesVC::viewWillDisappear(animated);
    requestManager->cancel();
    // A cancelled request says nothing: its indicator and pull would stay for the shopper's return.
    stopLoadingLooks();
}

// MARK: tabs (no strip is built, so the list stays on state 0)

std::optional<long> CouponVC::numberOfItemsInTab(SimpleTab&) {
    return static_cast<long>(tabDataArray.size());
}

std::string CouponVC::titleForItemsAtIndex(SimpleTab&, unsigned long index) {
    return index < tabDataArray.size() ? tabDataArray[index] : std::string();
}

// Tab i asks for kCouponCentreTabStates[i], so tab 3 gives state 4. An index out of range keeps
// the current state but still reloads from page 1.
void CouponVC::didSelectItemAtIndex(SimpleTab&, long index) {
    if (index >= 0 && index < static_cast<long>(std::size(kCouponCentreTabStates))) {
        couponType = kCouponCentreTabStates[index];
    }
    _page = 1;
    requestCoupons(couponType, _page, kPageSize);
}

// Reached from the activation page through the delegate set in prepareForSegue. A success resets
// the list to state 0, page 1 of 10, so the new coupon shows in the first tab.
void CouponVC::activateCouponStatus(bool activated) {
    if (!activated) {
        return;
    }
    couponType = 0;
    _page = 1;
    _pageSize = kPageSize;
    requestCoupons(couponType, _page, _pageSize);
}

// MARK: a row's buttons

void CouponVC::O2ONearbyCouponsVCCellBtnClick(ui::Button& sender) {
    // The row is found from the tapped button itself; a tap that maps to no coupon does nothing.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    auto coupon = couponAt(indexPath);
    if (!coupon) {
        return;
    }
    selelctedIndexPath = indexPath;
    selectedModel = coupon;
    goToUse(*coupon);
}

void CouponVC::goToUse(const CouponModel& coupon) {
    // A coupon limited to one shop goes to that shop after checking that it exists. Otherwise
    // "difference" picks the target: 1 selects the first tab and pops to the root, 2 opens the
    // shops where the coupon can be used, and any other value does nothing.
    if (coupon.limitSingleShopId && !coupon.limitSingleShopId->empty()) {
        checkIfShopExist(*coupon.limitSingleShopId);
        return;
    }
    switch (CouponModel::integerOf(coupon.difference)) {
        case 1: {
            // The pop lets this screen go while its row's button is still calling it.
            auto keep = self();
            if (auto* tabs = tabBarController()) {
                tabs->setSelectedIndex(0);
            }
            if (auto* stack = navigationController()) {
                stack->popToRootViewControllerAnimated(true);
            }
            break;
        }
        case 2: {
            auto* stack = navigationController();
            // Nothing is pushed when the storyboard, the page or the navigation stack is missing.
            auto file = ui::Storyboard::storyboardWithName("First");
            auto page =
                file ? file->instantiateViewControllerWithIdentifier("O2ONearbyCouponsMerchantsVC") : nullptr;
            if (auto* shops = dynamic_cast<O2ONearbyCouponsMerchantsVC*>(page.get()); shops && stack) {
                shops->couponsNo = coupon.couponsNo;
                shops->locationModel = locationModel;
                stack->pushViewController(page, true);
            }
            break;
        }
        default:
            break;
    }
}

void CouponVC::checkIfShopExist(const std::string& shopId) {
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto screen = self();
    // Only the reply's "code" is read, not the error argument. "1" or "-1" shows the back end's
    // message in an alert with no delegate; any other reply opens the shop's home page for this
    // outlet id. The callback holds the screen and the indicator until then.
    requestManager->requestIfMerchantsHomeExistByOutletId(
        shopId, [screen, hud, shopId](const nlohmann::json& reply, const std::optional<foundation::Error>&) {
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            const auto& code = foundation::valueForKey(reply, "code");
            if (foundation::textEquals(code, "1") || foundation::textEquals(code, "-1")) {
                auto alert =
                    ui::AlertView::create("温馨提示", foundation::textForKey(reply, "msg"), {}, "确定", {});
                alert->setTag(kShopClosedAlertTag);
                alert->show();
                return;
            }
            auto* stack = screen->navigationController();
            auto file = ui::Storyboard::storyboardWithName("First");
            auto page = file ? file->instantiateViewControllerWithIdentifier("SellerHome") : nullptr;
            if (auto* shop = dynamic_cast<SellerHome*>(page.get()); shop && stack) {
                shop->outletId = shopId;
                stack->pushViewController(page, true);
            }
        });
}

void CouponVC::O2ONearbyCouponsVCCellSeeDetailBtnClick(ui::Button& sender) {
    // The detail button is looked up through its superview, unlike the use button, which is found
    // from itself.
    const auto indexPath = Utils::findIndexPathForTableView(*mTableView, sender.superview());
    auto coupon = couponAt(indexPath);
    if (!coupon) {
        return;
    }
    // Toggling expand and reloading the row lays it out again, with rowHeightFor's other height.
    coupon->expand = !coupon->expand;
    mTableView->reloadRowsAtIndexPaths({*indexPath}, ui::TableView::RowAnimation::Automatic);
}

// MARK: navigation

void CouponVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Only the activation page gets this screen as its delegate; the other segues' pages are left
    // as they were created.
    if (segue.identifier() != "pushtoactivatecoupon") {
        return;
    }
    if (auto activation = std::dynamic_pointer_cast<ActivateCouponVC>(segue.destinationViewController())) {
        activation->delegate = std::static_pointer_cast<ActivateCouponVCDelegate>(self());
    }
}

// MARK: the table

double CouponVC::rowHeightFor(const CouponModel& coupon) {
    // On a 375-point screen the validity text wraps at 235. A collapsed row is that height plus
    // 112, so 13 gives 125. An expanded row adds the category text wrapped at 330 and the shop
    // text at 295, plus 132 instead of 112.
    const double width = ui::Screen::mainScreen().bounds().width();
    const double validity = couponCentreTextHeight(
        "有效期:" + coupon.startTime.value_or("") + "至" + coupon.endTime.value_or(""), width - 140);
    if (!coupon.expand) {
        return validity + 112;
    }
    return validity + couponCentreTextHeight(coupon.limitCategoryText.value_or(""), width - 45) +
           couponCentreTextHeight(coupon.limitShopText.value_or(""), width - 80) + 132;
}

std::shared_ptr<ui::TableViewCell> CouponVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   IndexPath indexPath) {
    auto cell = std::static_pointer_cast<O2ONearbyCouponsVCCell>(
        tableView.dequeueReusableCellWithIdentifier(O2ONearbyCouponsVCCell::kReuseIdentifier, indexPath));
    // A dequeued cell that maps to no coupon is returned unfilled.
    if (auto coupon = couponAt(indexPath)) {
        cell->showCentreCoupon(*coupon, std::static_pointer_cast<O2ONearbyCouponsVCCellDelegate>(self()));
    }
    return cell;
}

double CouponVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    auto coupon = couponAt(indexPath);
    // Without a coupon the cell's fixed row height is used.
    return coupon ? rowHeightFor(*coupon) : O2ONearbyCouponsVCCell::kRowHeight;
}

void CouponVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Selecting a row only records its coupon; it does not navigate.
    selectedModel = couponAt(indexPath);
}

}  // namespace vomo
