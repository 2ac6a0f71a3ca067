/*
 * Checks and records a payment start, then answers the weak delegate with the scripted result,
 * sending successful payments with a readable record through PaymentNotice first.
 */
#include "platform/services/UnionPayService.h"

#include "platform/foundation/MainLoop.h"
#include "platform/services/PaymentNotice.h"

namespace platform::services {

UnionPayService& UnionPayService::shared() {
    static UnionPayService service;
    return service;
}

bool UnionPayService::startPay(const std::string& tn, const std::string& mode,
                               const ui::ViewController* presenter,
                               std::weak_ptr<UnionPayDelegate> delegate) {
    if (tn.empty() || (mode != "00" && mode != "01")) {
        return false;
    }
    starts_.push_back(Start{tn, mode, presenter});
    // The result is copied now, so a later setOutcome does not change an answer already on its
    // way.
    auto answer = [delegate = std::move(delegate), result = result_] {
        if (auto alive = delegate.lock()) {
            alive->UPPayPluginResult(result);
        }
    };
    // A paid order is told to the merchant's back end by UnionPay's server before the app hears of it.
    auto trade =
        result_ == "success" ? PaymentNotice::fromToken(PaymentNotice::Provider::UnionPay, tn) : std::nullopt;
    // Any other result, or a token fromToken cannot read, skips the notice and posts the answer
    // straight to the main loop.
    if (trade) {
        PaymentNotice::shared().deliver(PaymentNotice::Provider::UnionPay, trade, std::move(answer));
    } else {
        foundation::MainLoop::main().post(std::move(answer));
    }
    return true;
}

void UnionPayService::reset() {
    result_ = "success";
    starts_.clear();
}

}  // namespace platform::services
