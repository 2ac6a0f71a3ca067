#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

/// A payment request for the WeChat app, as the back end prepared and signed it.
struct WechatPayReq {
    std::string openID;  // the app id
    std::string partnerId;
    std::string prepayId;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string package;
    std::string sign;
};

/// What the WeChat app answers when it returns to the app.
struct WechatResp {
    enum class Kind { Pay, Other };
    Kind kind = Kind::Other;
    int errCode = 0;  // 0 success, -1 failed, -2 cancelled by the shopper
    std::optional<std::string> errStr;
    std::string returnKey;  // payment responses only

    bool isPayResp() const { return kind == Kind::Pay; }
};

class WechatApiDelegate {
  public:
    virtual ~WechatApiDelegate() = default;
    virtual void onResp(const WechatResp& resp) = 0;
};

/// The WeChat client library. The stand-in plays the WeChat app: a sent payment request is recorded and,
/// on a later turn of the main loop, answered with the scripted outcome (error code 0 unless a test says
/// otherwise) through the app's URL hand-over ("<app id>://pay/?ret=...&returnKey=...&errStr=..."), which
/// the app passes back to `handleOpenURL`. A request without a prepay id, partner id or sign is answered
/// with -1. A successful payment whose prepay id carries the merchant's record is first told to the
/// merchant's back end, as WeChat's server does (`PaymentNotice`). One per process.
class WechatApi {
  public:
    static WechatApi& shared();

    /// Returns false for an empty app id.
    bool registerApp(const std::string& appId, const std::string& description);
    const std::string& appId() const { return appId_; }
    const std::string& appDescription() const { return description_; }
    bool isWXAppInstalled() const { return installed_; }
    /// Returns whether the request went to the WeChat app: not before registering or without the app.
    bool sendReq(const WechatPayReq& request);
    /// Reads an address the WeChat app handed over (scheme = the registered app id): tells `delegate` the
    /// response and returns true, or returns false for any other address.
    bool handleOpenURL(const std::string& url, WechatApiDelegate* delegate) const;

    // Stand-in controls.
    void setInstalled(bool installed) { installed_ = installed; }
    /// The outcome of later payments; `errStr` travels only when given.
    void setOutcome(int errCode, std::optional<std::string> errStr = std::nullopt);
    const std::vector<WechatPayReq>& requests() const { return requests_; }
    /// Unregistered, installed, success, nothing recorded.
    void reset();

  private:
    std::string appId_;
    std::string description_;
    bool installed_ = true;
    int errCode_ = 0;
    std::optional<std::string> errStr_;
    std::vector<WechatPayReq> requests_;
};

}  // namespace platform::services
