/*
 * Records WeChat payment requests and answers each one by opening an app URL later, then turns
 * that URL back into a response for a delegate. registerApp sets the app id that both sendReq and
 * handleOpenURL require. setInstalled and setOutcome decide how sendReq answers, and reset
 * restores the defaults. When a successful request's prepay id yields a trade from PaymentNotice,
 * the notice is delivered first and the URL is only queued from its completion.
 */
#include "platform/services/WechatApi.h"

#include "platform/foundation/Values.h"
#include "platform/services/AppUrl.h"
#include "platform/services/AppUrlHandOver.h"
#include "platform/services/PaymentNotice.h"

namespace platform::services {

WechatApi& WechatApi::shared() {
    static WechatApi api;
    return api;
}

// An empty id is rejected and leaves any earlier registration in place.
bool WechatApi::registerApp(const std::string& appId, const std::string& description) {
    if (appId.empty()) {
        return false;
    }
    appId_ = appId;
    description_ = description;
    return true;
}

bool WechatApi::sendReq(const WechatPayReq& request) {
    // Nothing is recorded when unregistered or not installed.
    if (appId_.empty() || !installed_) {
        return false;
    }
    // Recorded before validation, so requests() also lists requests answered with -1.
    requests_.push_back(request);
    bool valid = !request.prepayId.empty() && !request.partnerId.empty() && !request.sign.empty();
    // A missing prepay id, partner id or sign forces -1 and the fixed error text, whatever outcome
    // was scripted.
    int code = valid ? errCode_ : -1;
    std::optional<std::string> text = valid ? errStr_ : std::optional<std::string>("支付参数错误");
    // The scheme is the registered app id and the host is "pay". ret carries the code and
    // returnKey is empty; errStr is appended only when there is text.
    AppUrl url{appId_, "pay", "/", {{"ret", std::to_string(code)}, {"returnKey", ""}}};
    if (text) {
        url.query.emplace_back("errStr", *text);
    }
    // A paid order is told to the merchant's back end by WeChat's server before the app hears of it.
    auto trade = code == 0 ? PaymentNotice::fromToken(PaymentNotice::Provider::Wechat, request.prepayId)
                           : std::nullopt;
    // With no trade, or a nonzero code, the URL is queued directly.
    if (trade) {
        PaymentNotice::shared().deliver(PaymentNotice::Provider::Wechat, trade, [address = url.toString()] {
            AppUrlHandOver::shared().openLater(address);
        });
    } else {
        AppUrlHandOver::shared().openLater(url.toString());
    }
    return true;
}

bool WechatApi::handleOpenURL(const std::string& text, WechatApiDelegate* delegate) const {
    auto url = AppUrl::parse(text);
    // The scheme must equal the registered id exactly; an unparseable address also returns false.
    if (appId_.empty() || !url || url->scheme != appId_) {
        return false;
    }
    auto ret = url->value("ret");
    // A host other than "pay" is accepted only when the address carries ret.
    if (url->host != "pay" && !ret) {
        return false;
    }
    WechatResp resp;
    resp.kind = url->host == "pay" ? WechatResp::Kind::Pay : WechatResp::Kind::Other;
    // A missing ret reads as 0, the success code.
    resp.errCode = static_cast<int>(foundation::integerValue(ret.value_or("0")));
    resp.errStr = url->value("errStr");
    resp.returnKey = url->value("returnKey").value_or("");
    // With a null delegate the address is still consumed and true is returned.
    if (delegate != nullptr) {
        delegate->onResp(resp);
    }
    return true;
}

void WechatApi::setOutcome(int errCode, std::optional<std::string> errStr) {
    errCode_ = errCode;
    errStr_ = std::move(errStr);
}

void WechatApi::reset() {
    appId_.clear();
    description_.clear();
    // After a reset the app counts as installed.
    installed_ = true;
    errCode_ = 0;
    errStr_.reset();
    requests_.clear();
}

}  // namespace platform::services
