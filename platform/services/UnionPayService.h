#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ViewController;
}

namespace platform::services {

class UnionPayDelegate {
  public:
    virtual ~UnionPayDelegate() = default;
    /// "success", "fail" or "cancel".
    virtual void UPPayPluginResult(const std::string& result) = 0;
};

/// The UnionPay client library. The stand-in plays its payment screen: a started payment is recorded and,
/// on a later turn of the main loop, its delegate is told the scripted result ("success" unless a test
/// says otherwise). The delegate is held weakly; a delegate gone by then hears nothing. A successful payment
/// whose transaction number carries the merchant's record is first told to the merchant's back end, as
/// UnionPay's server does (`PaymentNotice`). One per process.
class UnionPayService {
  public:
    struct Start {
        std::string tn;
        std::string mode;
        const ui::ViewController* presenter;
    };

    static UnionPayService& shared();

    /// Returns false, and answers nothing, for an empty transaction number or a mode other than "00"
    /// (production) or "01" (test).
    bool startPay(const std::string& tn, const std::string& mode, const ui::ViewController* presenter,
                  std::weak_ptr<UnionPayDelegate> delegate);

    // Stand-in controls.
    void setOutcome(std::string result) { result_ = std::move(result); }
    const std::vector<Start>& starts() const { return starts_; }
    void reset();

  private:
    std::string result_ = "success";
    std::vector<Start> starts_;
};

}  // namespace platform::services
