/*
 * Simulates the Alipay client. payOrder records each call, works out the status, memo and result
 * at once, and wraps the reply in an `answer` closure. A status of "9000" whose order yields a
 * payment notice first runs that notice, which gets the closure; every other call runs the closure
 * straight away. The closure chooses between a URL hand-over and a main-loop call-back. The
 * process functions read the hand-over URL back through AppUrl.
 */
#include "platform/services/AlipayService.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/MainLoop.h"
#include "platform/services/AppUrl.h"
#include "platform/services/AppUrlHandOver.h"
#include "platform/services/PaymentNotice.h"

namespace platform::services {
namespace {

// Copies the query into a JSON object, with later duplicate keys overwriting earlier ones. A URL
// that fails to parse, a different host, or an empty callback means no call.
void processHost(const std::string& text, const char* host, const AlipayService::Callback& callback) {
    auto url = AppUrl::parse(text);
    if (!url || url->host != host || !callback) {
        return;
    }
    auto dic = nlohmann::json::object();
    for (const auto& [key, value] : url->query) {
        dic[key] = value;
    }
    callback(dic);
}

}  // namespace

AlipayService& AlipayService::defaultService() {
    static AlipayService service;
    return service;
}

void AlipayService::payOrder(const std::string& orderString, const std::string& scheme, Callback callback) {
    payments_.push_back(Payment{orderString, scheme});
    // The outcome is captured now, so a later setOutcome does not change a payment already under
    // way.
    std::string status = orderString.empty() ? "4000" : resultStatus_;
    std::string memo = orderString.empty() ? "订单信息为空" : memo_;
    // The result echoes the order text only on success; otherwise it is empty.
    std::string result = status == "9000" ? orderString : "";
    auto answer = [this, scheme, status, memo, result, callback = std::move(callback)]() mutable {
        // The hand-over is used only when there is a scheme, something to receive it, and a route
        // other than Callback.
        bool handOver = !scheme.empty() && AppUrlHandOver::shared().hasHandler() && route_ != Route::Callback;
        // With route Callback or no hand-over, only the call-back runs. With route Both it runs
        // too, and with route UrlHandOver it does not.
        bool direct = !handOver || route_ == Route::Both;
        if (handOver) {
            AppUrl url{
                scheme, "safepay", "/", {{"resultStatus", status}, {"memo", memo}, {"result", result}}};
            AppUrlHandOver::shared().openLater(url.toString());
        }
        if (direct && callback) {
            // Posted rather than called, so the answer always arrives on a later turn of the main
            // loop.
            foundation::MainLoop::main().post([callback = std::move(callback), status, memo, result] {
                callback(nlohmann::json{{"resultStatus", status}, {"memo", memo}, {"result", result}});
            });
        }
    };
    // A paid order is told to the merchant's back end by Alipay's server before the app hears of it.
    auto trade = status == "9000" ? PaymentNotice::fromAlipayOrder(orderString) : std::nullopt;
    // When a notice exists, `answer` runs only when PaymentNotice invokes it.
    if (trade)
        PaymentNotice::shared().deliver(PaymentNotice::Provider::Alipay, trade, std::move(answer));
    else
        answer();
}

void AlipayService::processOrderWithPaymentResult(const std::string& url, const Callback& callback) const {
    processHost(url, "safepay", callback);
}

void AlipayService::processAuthResult(const std::string& url, const Callback& callback) const {
    processHost(url, "platformapi", callback);
}

void AlipayService::setOutcome(std::string resultStatus, std::string memo) {
    resultStatus_ = std::move(resultStatus);
    memo_ = std::move(memo);
}

// The route also returns to UrlHandOver; a scripted outcome does not carry over.
void AlipayService::reset() {
    resultStatus_ = "9000";
    memo_.clear();
    route_ = Route::UrlHandOver;
    payments_.clear();
}

}  // namespace platform::services
