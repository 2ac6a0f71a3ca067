/*
 * Receives the payment providers' signed POST notices and turns each one into an outcome text,
 * which decides the reply, the log line and the stored record. install registers one raw route per
 * provider at path(), and each request runs take. take checks the signature through verify and
 * signedText, then the trade status, the order row and the amount in fen. It then either records a
 * refund for a cancelled order or passes the Pay event to OrderLife. The Dialect table holds every
 * provider-specific field name, reply body and public key, so the rest of the code is the same for
 * all three. Outcomes starting with "refused" get the provider's failure body, and all others get
 * its success body.
 */
#include "tools/backend/PaymentNotices.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "tools/backend/BackendReply.h"
#include "tools/backend/BackendRequest.h"
#include "tools/backend/BoundedText.h"
#include "tools/backend/Database.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

using platform::foundation::logLine;

namespace {

using Provider = PaymentNotices::Provider;

// install compares the outcome with this text to pick the short record, so take must return
// exactly this text for a bad signature.
constexpr const char* kBadSignature = "refused: bad signature";

// The providers' published public keys, with which the merchant checks their notices. The providers'
// stand-ins (platform/services) hold the same keys; the back end keeps its own copy, as a merchant does,
// and links the foundation alone.
const char* const kAlipayPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAkoVMnOK4ob4AwfOU4gHP\n"
    "J5cDBi9bEje+YCdtEctTxRDplVRMK9FCqQIW9Jb+/HYwIDqjaI3JROL16M5Abevx\n"
    "PvSpBm1v8FJvG6qnXp+qX2aPu4BTzXejIE18vTf3Bg2JYUC7dPqLbyQ6Vo40PJQT\n"
    "oTz+W3uHfg/nEI+ExKU75bIXgea3HRM/VVnNKx82HxjPj2q3DqFTIG6xjBQG7vzy\n"
    "cCUYwBL46M49urT9lIBdINSCK0j7ZYA4i0UvuTs/Mb/w2vPspVCvr3kGoOvxlDam\n"
    "yD10EjNldTKD849zuetR3iNTG2LiVzyJ07HMI+5uvtSVTiaI/kPsSn+1UO/txsRg\n"
    "ywIDAQAB\n"
    "-----END PUBLIC KEY-----\n";
const char* const kWechatPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAusF7SbwcGGyvAaqkyXw1\n"
    "YaIRW73CePcbGsVLJVAMJYi9NypL+ia0A2AEJvhqFJFjFQtthpPe6jDF9ncJdCfC\n"
    "sGXZY3q0zhElnJXGZiGX5qc3u7eDO2tYJL+RV2jr9jq/HPAuMPdQ1floZ8jN9MBS\n"
    "Im0a8sVB+XaQ3+xNWeFZV18zx0eOi85RoyzB0XB6rJS7E8yqrT1sdXEdWmcWyEqU\n"
    "dGOx3FM/OIhAEZk7sRP0htuAA5qroosttz/24smuIKwgOFIZ5Eyq8mKpR40kVvxM\n"
    "9X/OxRE3vhPTkyPHxEu4Kra4zNfR4eywrtFJgSo7IslNV+xBxtF94+ZPxRWr7rmr\n"
    "HQIDAQAB\n"
    "-----END PUBLIC KEY-----\n";
const char* const kUnionPayPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEApbBn1cv0O7izK4gVGKwc\n"
    "13B1ezSFKhAsJelIKrMmHxpMVhgak4B7xMVmwQXKApiGhOYcU2SMYL5krOK2QYbZ\n"
    "Wp2dW9+p7hVUgz53z3KRINCnvSS8vS4G5wniuSGd5+cqzJZxylYZEpWX8D07rJNh\n"
    "KJrwL/wJodMIsNp/8QJ/PdIjqyVDD9nikM8fq14ZaU6DetqBoGLcpv8idYU0Gdx5\n"
    "1vVrqSY9jGLnSzRLRcvyuEBvnTR6a714+pEIEWOvOHBxHVDVbCcAx2TmqeOkZsab\n"
    "t3Jl2I/rbw/l+pi9LAyStIlXGGHncFiR6Tz6OGjbTPsKjwwjQsdp57RbdgymRvsz\n"
    "/wIDAQAB\n"
    "-----END PUBLIC KEY-----\n";

/// How each provider names things in its notice, and what it expects back.
struct Dialect {
    const char* name;
    // Stored in orders.payChannel when a payment is taken.
    const char* channel;
    const char* signature;
    const char* orderNo;
    const char* tradeNo;
    const char* amount;
    // True when the provider sends whole fen (WeChat, UnionPay) and false when it sends yuan with
    // decimals (Alipay).
    bool amountInFen;
    const char* statusKey;
    const char* statusOk;
    // Reply bodies for a taken and a refused notice; answer picks one of the two.
    const char* ok;
    const char* fail;
    const char* contentType;
    const char* publicKey;
};

// Returns function-local statics, so the references stay valid for the program's life; the final
// return is reached only for a value outside the three enumerators.
const Dialect& dialect(Provider provider) {
    static const Dialect alipay{"alipay",        "alipay",    "sign", "out_trade_no",
                                "trade_no",      "total_fee", false,  "trade_status",
                                "TRADE_SUCCESS", "success",   "fail", "text/plain; charset=UTF-8",
                                kAlipayPublicKey};
    static const Dialect wechat{
        "wechat",
        "wechat",
        "sign",
        "out_trade_no",
        "transaction_id",
        "total_fee",
        true,
        "result_code",
        "SUCCESS",
        "<xml><return_code><![CDATA[SUCCESS]]></return_code><return_msg><![CDATA[OK]]></return_msg></xml>",
        "<xml><return_code><![CDATA[FAIL]]></return_code><return_msg><![CDATA[FAIL]]></return_msg></xml>",
        "text/xml; charset=UTF-8",
        kWechatPublicKey};
    static const Dialect unionpay{"unionpay",
                                  "unionpay",
                                  "signature",
                                  "orderId",
                                  "queryId",
                                  "txnAmt",
                                  true,
                                  "respCode",
                                  "00",
                                  "ok",
                                  "fail",
                                  "text/plain; charset=UTF-8",
                                  kUnionPayPublicKey};
    switch (provider) {
        case Provider::Alipay:
            return alipay;
        case Provider::Wechat:
            return wechat;
        case Provider::UnionPay:
            return unionpay;
    }
    return alipay;
}

// Returns the value of the first pair with this key, or an empty string when none matches, so an
// absent field and an empty one read the same.
std::string field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& key) {
    for (const auto& [k, v] : fields) {
        if (k == key)
            return v;
    }
    return {};
}

/// An amount in fen: "17.50" yuan or "1750" fen; nullopt when it does not read. Yuan are read as a decimal
/// text of at most two decimals, never through a floating-point value: "12.004" is not 12.00.
std::optional<std::int64_t> fenOf(const std::string& text, bool inFen) {
    const auto isDigits = [](std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // At most 15 characters keeps the whole part within what std::stoll and the later
    // multiplication by 100 can hold.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    const auto dot = text.find('.');
    // With no dot, substr(0, npos) takes the whole text; a leading dot or a sign leaves a part
    // that is not digits, and the text is refused.
    const std::string_view whole = std::string_view(text).substr(0, dot);
    if (!isDigits(whole))
        return std::nullopt;
    std::int64_t fen = std::stoll(std::string(whole));
    // A fen amount must have no dot: "1750" gives 1750, "17.50" gives nullopt.
    if (inFen)
        return dot == std::string::npos ? std::optional<std::int64_t>(fen) : std::nullopt;
    fen *= 100;
    if (dot != std::string::npos) {
        const std::string_view decimals = std::string_view(text).substr(dot + 1);
        if (!isDigits(decimals) || decimals.size() > 2)
            return std::nullopt;
        // One decimal counts as tenths: "17.5" gives 1700 + 50 = 1750, and "17.05" gives 1700 + 0
        // + 5 = 1705.
        fen += (decimals[0] - '0') * 10 + (decimals.size() == 2 ? decimals[1] - '0' : 0);
    }
    return fen;
}

BackendReply answer(const Dialect& d, bool taken) {
    BackendReply reply;
    reply.contentType = d.contentType;
    reply.body = taken ? d.ok : d.fail;
    return reply;
}

/// Takes one notice; the outcome recorded with it.
std::string take(Database& db, Provider provider,
                 const std::vector<std::pair<std::string, std::string>>& fields) {
    const auto& d = dialect(provider);
    // The signature is checked first, so nothing is read from the database for a notice the
    // provider did not sign.
    if (!PaymentNotices::verify(provider, fields))
        return kBadSignature;
    if (field(fields, d.statusKey) != d.statusOk)
        return "refused: the trade did not succeed";
    const auto orderNo = field(fields, d.orderNo);
    const auto tradeNo = field(fields, d.tradeNo);
    auto order = db.queryOne(
        "SELECT memberId, paymentState, feeTotal, paidAmount, tradeNo FROM orders WHERE orderNo = ? AND "
        "committed = 1",
        {orderNo});
    if (!order.is_object())
        return "refused: unknown order";
    // For an order already paid, the same trade number means the provider is resending. Another
    // trade number means a second payment, which is answered as taken so the provider stops, and
    // is recorded and logged.
    if (order["paymentState"] == 1) {
        if (order["tradeNo"] == tradeNo)
            return "repeated";
        return "taken: paid twice, trade " + tradeNo + " to be refunded";
    }
    // Due is what remains unpaid, rounded to whole fen: feeTotal 17.5 and paidAmount 0 give 1750,
    // and llround absorbs binary error such as 1749.9999.
    const auto due =
        std::llround((order["feeTotal"].get<double>() - order["paidAmount"].get<double>()) * 100);
    const auto amount = fenOf(field(fields, d.amount), d.amountInFen);
    // An amount that does not read and one that differs from the due amount are both refused, with
    // the received text and the due fen in the outcome.
    if (!amount || *amount != due)
        return "refused: amount " + field(fields, d.amount) + " for " + std::to_string(due) + " fen due";
    // The provider has taken the money for an order that can no longer be paid: it is owed back, and the
    // provider is told the notice arrived so that it stops sending it.
    const auto state = OrderLife::stateOf(db, order["memberId"].get<std::int64_t>(), orderNo);
    // This branch is taken when stateOf finds the order and its basic state is 2; the order is
    // then left unpaid and the money is listed in payments_to_refund.
    if (state && state->basic == 2) {
        int added = 0;
        // Here db.run reports failure with a true result and stores the number of added rows in
        // added.
        if (db.run(
                "INSERT OR IGNORE INTO payments_to_refund (provider, orderNo, tradeNo, amount, receivedAt) "
                "VALUES (?, ?, ?, ?, clock_now())",
                {std::string(d.name), orderNo, tradeNo, field(fields, d.amount)}, &added))
            return "refused: cannot record the payment to refund";
        // INSERT OR IGNORE adds no row when a uniqueness rule of the table rejects it, and that
        // case is answered as a repeat.
        if (added == 0)
            return "repeated";
        return "taken: the order was cancelled, trade " + tradeNo + " of " + field(fields, d.amount) +
               " to be refunded";
    }
    // OrderLife::perform applies the Pay event for the order's member; the callback records the
    // channel and trade number, and any text it returns becomes the refusal.
    auto refusal =
        OrderLife::perform(db, order["memberId"].get<std::int64_t>(), orderNo, OrderLife::Event::Pay, {},
                           [&]() -> std::optional<std::string> {
                               if (db.run("UPDATE orders SET payChannel = ?, tradeNo = ? WHERE orderNo = ?",
                                          {std::string(d.channel), tradeNo, orderNo}))
                                   return std::string("cannot record the trade");
                               return std::nullopt;
                           });
    if (refusal)
        return "refused: " + *refusal;
    return "taken";
}

}  // namespace

std::string PaymentNotices::path(Provider provider) {
    return std::string("mall/mobpay/notify/") + dialect(provider).name + ".ihtml";
}

// Drops the signature fields, sorts the pairs by key (then by value for a repeated key) and joins
// them: {b=2, a=1, sign=x} gives "a=1&b=2".
std::string PaymentNotices::signedText(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto sorted = fields;
    std::erase_if(sorted, [](const auto& f) {
        return f.first == "sign" || f.first == "signature" || f.first == "sign_type";
    });
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [key, value] : sorted)
        text += (text.empty() ? "" : "&") + key + "=" + value;
    return text;
}

bool PaymentNotices::verify(Provider provider,
                            const std::vector<std::pair<std::string, std::string>>& fields) {
    const auto& d = dialect(provider);
    const auto signature = platform::foundation::Base64::decode(field(fields, d.signature));
    const auto text = signedText(fields);
    // A signature that decodes to no bytes fails at once, before any key is read.
    if (signature.empty())
        return false;
    // The PEM text is parsed on every call; -1 tells OpenSSL that the buffer ends at its NUL.
    BIO* bio = BIO_new_mem_buf(d.publicKey, -1);
    EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The && chain stops at the first step that fails, so a key that did not parse or a context
    // that was not made yields false; the frees below run in every case.
    const bool good =
        key && context && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return good;
}

void PaymentNotices::install(Router& router, Database& db) {
    for (const auto provider : {Provider::Alipay, Provider::Wechat, Provider::UnionPay}) {
        // The lambdas hold db by reference, so the Database must outlive the router's routes.
        router.raw("POST", path(provider), [&db, provider](const BackendRequest& request) {
            const auto& d = dialect(provider);
            const auto outcome = take(db, provider, request.form);
            const auto orderNo = field(request.form, d.orderNo);
            // Old records are pruned on each incoming notice: all of them after kKeptSeconds, and
            // those with a bad signature after kUnsignedKeptSeconds. When no notices arrive,
            // nothing is pruned.
            db.run("DELETE FROM payment_notices WHERE receivedAt <= clock_now() - ?",
                   {std::int64_t{PaymentNotices::kKeptSeconds}});
            db.run("DELETE FROM payment_notices WHERE outcome = ? AND receivedAt <= clock_now() - ?",
                   {std::string(kBadSignature), std::int64_t{PaymentNotices::kUnsignedKeptSeconds}});
            // For an unsigned notice only the provider, the cut order number and the outcome are
            // kept; its trade number and amount are not stored.
            if (outcome == kBadSignature) {
                db.run(
                    "INSERT INTO payment_notices (provider, orderNo, outcome, receivedAt) VALUES (?, ?, ?, "
                    "clock_now())",
                    {std::string(d.name), BoundedText::cut(orderNo), outcome});
            } else {
                db.run(
                    "INSERT INTO payment_notices (provider, orderNo, tradeNo, amount, outcome, receivedAt) "
                    "VALUES (?, ?, ?, ?, ?, clock_now())",
                    {std::string(d.name), orderNo, field(request.form, d.tradeNo),
                     field(request.form, d.amount), outcome});
            }
            // Taken means any outcome not starting with "refused", including "repeated" and the
            // paid-twice and cancelled cases, all of which get the provider's success body.
            const bool taken = outcome.rfind("refused", 0) != 0;
            // Only the plain "taken" goes unlogged, and the order number is passed through
            // BoundedText::logged before it is written.
            if (!taken || outcome != "taken")
                logLine("vomo-backend: " + std::string(d.name) + " notice of " +
                        BoundedText::logged(orderNo) + ": " + outcome);
            return answer(d, taken);
        });
    }
}

}  // namespace vomo::tools
