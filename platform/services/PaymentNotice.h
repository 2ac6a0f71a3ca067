#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {
class HttpClient;
}

namespace platform::services {

/// The payment providers' servers, as the Alipay, WeChat Pay and UnionPay stand-ins play them: when a
/// payment succeeds, the provider's server first tells the merchant's back end (a POST of the provider's
/// signed notice to the notice address the merchant gave for the payment), and only then does the provider's
/// app hand the result back to the shop's app. The app's own code takes no part in it.
///
/// Where the notice goes and what it says comes from the payment data the app handed the provider's
/// library, as a real provider knows it:
///  - Alipay: the signed order string names it ("notify_url", "out_trade_no", "total_fee", "partner").
///  - WeChat Pay and UnionPay: the prepay id / transaction number stands for the record the merchant made
///    at the provider before the payment; in this sandbox it carries that record (its own prefix, "wx" or
///    "tn", then the record as Base64 JSON: WeChat {"appid", "mch_id", "out_trade_no", "total_fee" in fen,
///    "notify_url"}, UnionPay {"merId", "orderId", "txnAmt" in fen, "backUrl"}).
/// Payment data without such a record (the stand-ins' own tests, a back end that gives none) sends nothing.
///
/// The notice is form-encoded; its signature is the provider's: RSA with SHA-256 (Base64) over the fields
/// other than the signature and its type, as "key=value" pairs in ascending key order joined by '&'. The
/// merchant checks it with the provider's public key.
class PaymentNotice {
  public:
    enum class Provider { Alipay, Wechat, UnionPay };

    /// What the provider knows of one payment.
    struct Trade {
        std::string notifyUrl;
        std::string merchantId;  // Alipay partner, WeChat mch_id, UnionPay merId
        std::string appId;       // WeChat only
        std::string orderNo;     // the merchant's order number
        std::int64_t amountFen = 0;
    };

    static PaymentNotice& shared();

    static std::optional<Trade> fromAlipayOrder(std::string_view orderString);
    /// A WeChat prepay id ("wx...") or a UnionPay transaction number ("tn...") that carries its record.
    static std::optional<Trade> fromToken(Provider provider, std::string_view token);

    /// The notice's fields for a trade, signed.
    static std::vector<std::pair<std::string, std::string>> notice(Provider provider, const Trade& trade);
    /// The text a notice's signature covers.
    static std::string signedText(const std::vector<std::pair<std::string, std::string>>& fields);
    /// The provider's signature over `text`; empty when the key cannot be read.
    static std::string sign(Provider provider, std::string_view text);
    /// The provider's public key (PEM), for the merchant's side.
    static const char* publicKey(Provider provider);

    /// Posts the provider's notice of `trade`, then runs `then` on the main loop, whatever the back end
    /// answered (a real provider retries later; the shopper's app hears the outcome either way). Without a
    /// trade `then` runs on a later turn of the main loop.
    void deliver(Provider provider, const std::optional<Trade>& trade, std::function<void()> then);

    /// The notices posted so far, for tests: address and fields.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& sent()
        const {
        return sent_;
    }
    void reset() { sent_.clear(); }

    PaymentNotice();
    ~PaymentNotice();

  private:
    std::unique_ptr<net::HttpClient> client_;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sent_;
};

}  // namespace platform::services
