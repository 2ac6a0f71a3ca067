#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform::services {

/// The Alipay client library. The stand-in plays the Alipay app: `payOrder` records the payment and, on a
/// later turn of the main loop, answers with the scripted outcome (status "9000", success, unless a test
/// says otherwise). The answer takes the route the real app takes when it returns: the app's URL
/// hand-over ("<scheme>://safepay/?resultStatus=...&memo=...&result=..."), which the app passes back to
/// `processOrderWithPaymentResult`; when no hand-over is installed or the payment gave no scheme, it comes
/// through the pay call's own call-back instead. A test may ask for both routes, as the real library
/// sometimes does. A pay call-back runs at most once; one whose answer went through the hand-over is
/// dropped. A successful payment whose order string names a notice address ("notify_url") is first told
/// to the merchant's back end, as Alipay's server does (`PaymentNotice`). One per process.
class AlipayService {
  public:
    /// The result dictionary: "resultStatus" (decimal text), "memo" and "result".
    using Callback = std::function<void(const nlohmann::json& resultDic)>;

    enum class Route { UrlHandOver, Callback, Both };

    struct Payment {
        std::string orderString;
        std::string scheme;
    };

    static AlipayService& defaultService();

    /// Starts a payment of the signed order text; the Alipay app returns to the app through `scheme`. An
    /// empty order text is answered with status "4000" (failed).
    void payOrder(const std::string& orderString, const std::string& scheme, Callback callback);
    /// Reads a payment result that the Alipay app handed over; calls `callback` once with its dictionary
    /// when the address's host is "safepay", otherwise not at all.
    void processOrderWithPaymentResult(const std::string& url, const Callback& callback) const;
    /// The same for a sign-in result (host "platformapi").
    void processAuthResult(const std::string& url, const Callback& callback) const;

    // Stand-in controls.
    /// The outcome of later payments: "9000" success, "6001" cancelled, "6002" network error, "4000" failed.
    void setOutcome(std::string resultStatus, std::string memo = "");
    void setRoute(Route route) { route_ = route; }
    const std::vector<Payment>& payments() const { return payments_; }
    /// Back to success through the hand-over, with no payments recorded.
    void reset();

  private:
    std::string resultStatus_ = "9000";
    std::string memo_;
    Route route_ = Route::UrlHandOver;
    std::vector<Payment> payments_;
};

}  // namespace platform::services
