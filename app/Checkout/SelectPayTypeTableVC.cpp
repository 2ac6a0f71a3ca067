/*
 * Runs the online payment page: a grouped table with the order row in section 0 and the listed
 * service rows in section 1, where a tap starts that service's payment. Each start makes a new
 * RequestManager and shows the loading hud; paymentData then hides the hud and either rejects the
 * reply with an alert or returns its "obj". A started payment records the service it waits for in
 * waiting_ and takes the next number of the static latestPayment_ counter into payment_. Results
 * arrive from the Alipay call-back, the two notifications or the UnionPay delegate; stopWaiting
 * lets only the first matching one through, and a success runs dealNaviStack.
 */
#include "app/Checkout/SelectPayTypeTableVC.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/Cart/ShoppingCart.h"
#include "app/Checkout/PayServiceCell.h"
#include "app/Checkout/PayStateTableVC.h"
#include "app/Checkout/SelectPayTypeTableCell.h"
#include "app/Common/TooFrequentAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/services/AlipayService.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {

// Section 1 holds the services in the row order WeChat, Alipay, UnionPay; row 2 is only offered if
// kListedServices grows to 3.
constexpr long kServiceSection = 1;
constexpr long kWeChatRow = 0;
constexpr long kAlipayRow = 1;
constexpr long kUnionPayRow = 2;
/// The UnionPay row exists but is not listed.
constexpr long kListedServices = 2;

// Shows an alert with the given title and message and a single "确定" button.
void alert(const char* title, const std::string& message) {
    ui::AlertView::create(std::string(title), message, {}, "确定")->show();
}

}  // namespace

// Shared by every page of this type: each started payment increments it, so only the page holding
// the newest number reacts to results.
std::uint64_t SelectPayTypeTableVC::latestPayment_ = 0;

SelectPayTypeTableVC::SelectPayTypeTableVC() {
    setTitle("在线支付");
}

// Clears the table's data source and delegate so the table keeps no pointer to a page that is
// gone.
SelectPayTypeTableVC::~SelectPayTypeTableVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void SelectPayTypeTableVC::loadView() {
    BWCustomViewController::loadView();
    view()->setBackgroundColor(ui::Color::colorWithWhite(0.95));
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    SelectPayTypeTableCell::registerPrototype(*mTableView);
    // Registers the three service cells that cellForRowAtIndexPath dequeues by row.
    PayServiceCell::registerPrototypes(*mTableView);
    view()->addSubview(mTableView);
}

void SelectPayTypeTableVC::viewDidLoad() {
    BWCustomViewController::viewDidLoad();
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Observed for the page's whole life, shown or not.
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both observers capture only a weak pointer, so the center's blocks never keep the page
    // alive; the strong self is just the registered observer.
    auto self = std::static_pointer_cast<SelectPayTypeTableVC>(shared_from_this());
    std::weak_ptr<SelectPayTypeTableVC> weakSelf = self;
    center.addObserver(self, "WeixinPaySuccess", nullptr, [weakSelf](const foundation::Notification& note) {
        if (auto page = weakSelf.lock()) {
            page->payState(note);
        }
    });
    // The Alipay notification carries no result code and is taken as success, but only for the
    // newest payment and only if the call-back has not already ended the Alipay wait.
    center.addObserver(self, "AlipaySuccess", nullptr, [weakSelf](const foundation::Notification&) {
        auto page = weakSelf.lock();
        if (page && page->payment_ == latestPayment_ && page->stopWaiting(Waiting::Alipay)) {
            page->dealNaviStack();
        }
    });
}

long SelectPayTypeTableVC::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

long SelectPayTypeTableVC::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 1 lists two rows; any other section (only section 0 exists) has the one order row.
    return section == kServiceSection ? kListedServices : 1;
}

std::shared_ptr<ui::TableViewCell> SelectPayTypeTableVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               IndexPath indexPath) {
    // The amount gets a "¥" prefix and red text again on every reuse of the order cell.
    if (indexPath.section != kServiceSection) {
        auto cell = std::static_pointer_cast<SelectPayTypeTableCell>(
            tableView.dequeueReusableCellWithIdentifier(SelectPayTypeTableCell::kReuseIdentifier, indexPath));
        cell->orderNoLbl->setText(orderNo);
        cell->priceLbl->setText("¥" + price);
        cell->priceLbl->textColor = ui::Color::redColor();
        return cell;
    }
    switch (indexPath.row) {
        case kWeChatRow:
            return tableView.dequeueReusableCellWithIdentifier(PayServiceCell::kWeChatIdentifier, indexPath);
        case kAlipayRow:
            return tableView.dequeueReusableCellWithIdentifier(PayServiceCell::kAlipayIdentifier, indexPath);
        // Row 2 and any higher row get the UnionPay cell.
        default:
            return tableView.dequeueReusableCellWithIdentifier(PayServiceCell::kUnionPayIdentifier,
                                                               indexPath);
    }
}

// Every row, order and service alike, has the same height as the order cell.
double SelectPayTypeTableVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return kRowHeight;
}

void SelectPayTypeTableVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Deselects before anything else so the row does not stay highlighted; taps on the order row
    // end here.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section != kServiceSection) {
        return;
    }
    switch (indexPath.row) {
        case kWeChatRow:
            sendWXPay();
            break;
        case kAlipayRow:
            sendAlipay();
            break;
        // Unreachable from the table while kListedServices is 2, since only rows 0 and 1 exist.
        case kUnionPayRow:
            sendUnionPay();
            break;
        default:
            break;
    }
}

// Replaces requestManager, so every payment gets its own client; the hud stays until paymentData
// or the UnionPay reply hides it.
void SelectPayTypeTableVC::startRequest() {
    requestManager = RequestManager::manager();
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
}

// Ends the wait only for the named service: while waiting for WeChat, stopWaiting(Alipay) returns
// false and changes nothing, and a second success report of a payment finds Nothing and is
// ignored.
bool SelectPayTypeTableVC::stopWaiting(Waiting service) {
    if (waiting_ != service) {
        return false;
    }
    waiting_ = Waiting::Nothing;
    return true;
}

const nlohmann::json* SelectPayTypeTableVC::paymentData(const nlohmann::json& reply,
                                                        const std::optional<foundation::Error>& error,
                                                        std::initializer_list<const char*> fields) {
    // Hides the hud first, so it goes in every outcome, error or not.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        // A too-frequent error gets TooFrequentAlert's own alert; any other error shows its
        // description.
        if (!TooFrequentAlert::showIfTooFrequent(error)) {
            alert("温馨提示", error->localizedDescription());
        }
        return nullptr;
    }
    // Only "code" 0 with every field the client needs is payment data; anything else is told.
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // E.g. code 0 with an empty "prepayId" is still incomplete and shows "msg", or the default
    // text when "msg" is empty.
    bool complete = foundation::textEquals(foundation::valueForKey(reply, "code"), "0") && obj.is_object();
    for (const char* field : fields) {
        complete = complete && !foundation::textForKey(obj, field).empty();
    }
    if (!complete) {
        const std::string message = foundation::textForKey(reply, "msg");
        alert("温馨提示", message.empty() ? std::string("支付遇到错误，请重试") : message);
        return nullptr;
    }
    // Callers use the pointer only inside the reply call-back, while reply still exists.
    return &obj;
}

void SelectPayTypeTableVC::sendAlipay() {
    // Checks for the alipay: scheme before any request, so without the Alipay app no hud is shown
    // and no back end call is made.
    if (!ui::Application::sharedApplication().canOpenURL("alipay:")) {
        ui::AlertView::create("提示信息", std::string("您还没有安装支付宝快捷支付，请先安装。"), {}, "确定")
            ->show();
        return;
    }
    startRequest();
    // The request holds only a weak pointer; a reply arriving after the page is gone is dropped.
    std::weak_ptr<SelectPayTypeTableVC> weakSelf =
        std::static_pointer_cast<SelectPayTypeTableVC>(shared_from_this());
    requestManager->requestMelaAlipayWith(
        orderNo, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto* data = self->paymentData(reply, error, {"orderInfo"});
            if (data == nullptr) {
                return;
            }
            // The wait and payment number are set only once the data is valid, so a failed request
            // leaves any earlier wait as it was.
            self->waiting_ = Waiting::Alipay;
            // Pre-increment: the first payment gets 1, so a page that never started one, with
            // payment_ 0, never matches once any payment has started.
            self->payment_ = ++latestPayment_;
            // The order text is the back end's, signed there; it goes to Alipay unchanged.
            services::AlipayService::defaultService().payOrder(foundation::textForKey(*data, "orderInfo"),
                                                               foundation::Bundle::current().urlScheme,
                                                               [weakSelf](const nlohmann::json& resultDic) {
                                                                   // The client's call-back also goes through the weak
                                                                   // pointer and is dropped when the page is gone.
                                                                   if (auto page = weakSelf.lock()) {
                                                                       page->alipayResult(resultDic);
                                                                   }
                                                               });
        });
}

void SelectPayTypeTableVC::alipayResult(const nlohmann::json& resultDic) {
    foundation::logLine("SelectPayTypeTableVC->alipay result = " + resultDic.dump());
    // 9000 succeeds only if the wait is still open, so a notification that already handled it
    // prevents a second dealNaviStack; 6001, 6002 and 4000 end the wait with an alert; any other
    // status leaves the wait open for a later report.
    switch (foundation::integerValue(foundation::valueForKey(resultDic, "resultStatus"))) {
        case 9000:
            if (stopWaiting(Waiting::Alipay)) {
                dealNaviStack();
            }
            break;
        case 6001:
            stopWaiting(Waiting::Alipay);
            alert("提示", "您的订单支付取消");
            break;
        case 6002:
            stopWaiting(Waiting::Alipay);
            alert("提示", "网络连接出错");
            break;
        case 4000:
            stopWaiting(Waiting::Alipay);
            alert("提示", "您的订单支付失败");
            break;
        default:
            break;
    }
}

void SelectPayTypeTableVC::sendWXPay() {
    // Unlike Alipay, no check for the WeChat app is made before the request.
    startRequest();
    std::weak_ptr<SelectPayTypeTableVC> weakSelf =
        std::static_pointer_cast<SelectPayTypeTableVC>(shared_from_this());
    requestManager->requestMelaWXPayWith(orderNo, [weakSelf](const nlohmann::json& reply,
                                                             const std::optional<foundation::Error>& error) {
        auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const auto* data = self->paymentData(
            reply, error,
            {"appId", "partnerId", "prepayId", "nonceStr", "timeStamp", "packageValue", "sign"});
        if (data == nullptr) {
            return;
        }
        // Copies the back end's fields onto the request; "appId" goes into openID and
        // "packageValue" into package.
        services::WechatPayReq request;
        request.openID = foundation::textForKey(*data, "appId");
        request.partnerId = foundation::textForKey(*data, "partnerId");
        request.prepayId = foundation::textForKey(*data, "prepayId");
        request.nonceStr = foundation::textForKey(*data, "nonceStr");
        // The back end's timeStamp is read as an integer and narrowed to 32 bits.
        request.timeStamp =
            static_cast<std::uint32_t>(foundation::integerValue(foundation::valueForKey(*data, "timeStamp")));
        request.package = foundation::textForKey(*data, "packageValue");
        request.sign = foundation::textForKey(*data, "sign");
        // The wait is opened before sendReq, so even an immediate response finds it open.
        self->waiting_ = Waiting::WeChat;
        self->payment_ = ++latestPayment_;
        services::WechatApi::shared().sendReq(request);
    });
}

void SelectPayTypeTableVC::payState(const foundation::Notification& notification) {
    const auto& info = notification.userInfo();
    // A WeChat response that is not a payment's (a share's), or one while another page pays, is not ours.
    const auto& kind = foundation::valueForKey(info, "WXRespType");
    // Passes only when the response kind is absent or "pay", the page holds the newest payment and
    // it waits for WeChat; stopWaiting runs last, so a share response or another page's payment
    // never ends this wait, and each payment is handled once whatever its code.
    if ((foundation::isPresent(kind) && !foundation::textEquals(kind, "pay")) || payment_ != latestPayment_ ||
        !stopWaiting(Waiting::WeChat)) {
        return;
    }
    // The wait is already ended here, so only code 0 goes on to dealNaviStack.
    switch (foundation::integerValue(foundation::valueForKey(info, "WXPayStateCode"))) {
        case 0:
            dealNaviStack();
            break;
        case -2:
            alert("提示", "用户取消！");
            break;
        // Any other code shows an alert only when a non-empty message came with it.
        default: {
            const auto message = foundation::stringForKey(info, "WXPayStateMsg");
            if (message && !message->empty()) {
                alert("提示", *message);
            }
            break;
        }
    }
}

void SelectPayTypeTableVC::sendUnionPay() {
    // No app check and no paymentData: the reply's error is ignored and only a missing "tn" raises
    // an alert.
    startRequest();
    std::weak_ptr<SelectPayTypeTableVC> weakSelf =
        std::static_pointer_cast<SelectPayTypeTableVC>(shared_from_this());
    requestManager->requestUnionPayWith(
        orderNo, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>&) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            const std::string tn = foundation::textForKey(reply, "tn");
            if (tn.empty()) {
                alert("温馨提示", "支付遇到错误，请重试");
                return;
            }
            self->unionPayTN = tn;
            // The page is handed over both as a raw pointer and as a shared owner; the outcome
            // comes back through UPPayPluginResult.
            services::UnionPayService::shared().startPay(tn, "00", self.get(), self);
        });
}

void SelectPayTypeTableVC::UPPayPluginResult(const std::string& result) {
    foundation::logLine("SelectPayTypeTableVC->UPPayPluginResult = " + result);
    // Only "success" opens the result page; every other result is logged and nothing more, and
    // waiting_ plays no part for UnionPay.
    if (result == "success") {
        performSegueWithIdentifier("modalpaystate", this);
    }
}

void SelectPayTypeTableVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() != "modalpaystate") {
        return;
    }
    auto destination = segue.destinationViewController();
    // The destination may be a navigation stack wrapping the result page, in which case its top
    // screen is filled.
    if (auto* stack = dynamic_cast<ui::NavigationController*>(destination.get())) {
        destination = stack->topViewController();
    }
    // Any other kind of destination gets no order data.
    if (auto* result = dynamic_cast<PayStateTableVC*>(destination.get())) {
        result->orderNo = orderNo;
        result->price = price;
    }
}

void SelectPayTypeTableVC::dealNaviStack() {
    // Keeps the page alive while the stack changes below may drop its other owners.
    auto keep = shared_from_this();
    auto* navigation = navigationController();
    // With tabs, selects the last one (index 3 of four) and pushes MyOrdersVC from the "Fourth"
    // storyboard onto it, when that tab is a navigation stack and the screen could be made.
    if (auto* tabs = tabBarController(); tabs != nullptr && !tabs->viewControllers().empty()) {
        auto file = ui::Storyboard::storyboardWithName("Fourth");
        auto orders = file ? file->instantiateViewControllerWithIdentifier("MyOrdersVC") : nullptr;
        auto lastTab = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().back());
        tabs->setSelectedIndex(static_cast<long>(tabs->viewControllers().size()) - 1);
        if (lastTab && orders) {
            lastTab->pushViewController(orders, false);
        }
    }
    // A page without a stack of its own only posts the order list refresh.
    if (navigation == nullptr) {
        foundation::NotificationCenter::defaultCenter().post("RefreshMyOrderList");
        return;
    }
    auto screens = navigation->viewControllers();
    foundation::logLine("SelectPayTypeTableVC->dealNaviStack before " +
                        ui::NavigationController::describe(screens));
    // A stack rooted at ShoppingCart is cut to the cart alone without animation or refresh;
    // otherwise a stack of two or more pops to its second screen, e.g. [A,B,C,D] to B, and posts
    // the refresh; a one-screen stack is left as it is.
    if (!screens.empty() && dynamic_cast<ShoppingCart*>(screens.front().get()) != nullptr) {
        navigation->setViewControllers({screens.front()}, false);
    } else if (screens.size() > 1) {
        navigation->popToViewController(screens[1].get(), true);
        foundation::NotificationCenter::defaultCenter().post("RefreshMyOrderList");
    }
    foundation::logLine("SelectPayTypeTableVC->dealNaviStack after " +
                        ui::NavigationController::describe(navigation->viewControllers()));
}

}  // namespace vomo
