/*
 * Serves the three routes where a signed-in member asks for the data the app hands to a payment
 * provider's SDK for one of their committed orders, and installs the notice routes those providers
 * call back. Each route first runs payable, which loads the order, asks OrderLife whether the Pay
 * event is allowed from its current state and works out the amount still due. A refusal from
 * payable goes back as code "1" with its text. Otherwise the due amount goes into a
 * provider-shaped record together with this back end's notice address for that provider.
 */
#include "tools/backend/PaymentRequests.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/foundation/Base64.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/PasswordHash.h"
#include "tools/backend/PaymentNotices.h"
#include "tools/backend/PercentCoding.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

// The sample shop's merchant accounts at the three providers.
constexpr const char* kAlipayPartner = "2088000000000000";
constexpr const char* kWechatAppId = "wxvomo0000000001";
constexpr const char* kWechatMerchant = "1900000109";
constexpr const char* kUnionPayMerchant = "777290058110048";

/// A committed online order of the member that can be paid now, with what remains to pay, or why not.
std::variant<nlohmann::json, std::string> payable(Database& db, std::int64_t memberId,
                                                  const std::string& orderNo) {
    // The member and committed = 1 are both part of the lookup, so another member's order or an
    // uncommitted one reads the same as a missing one.
    auto order = db.queryOne("SELECT * FROM orders WHERE orderNo = ? AND memberId = ? AND committed = 1",
                             {orderNo, memberId});
    if (!order.is_object())
        return std::string("订单不存在");
    auto state = OrderLife::stateOf(db, memberId, orderNo);
    // The state is only tested against the Pay event here; the state that would follow is not
    // stored.
    if (auto after = OrderLife::apply(*state, OrderLife::Event::Pay);
        std::holds_alternative<std::string>(after))
        return std::get<std::string>(after);
    // due is what is left after earlier payments, rounded to fen: a feeTotal of 30.00 with 12.50
    // already paid gives 17.50.
    order["due"] = Pricing::round(order["feeTotal"].get<double>() - order["paidAmount"].get<double>());
    return order;
}

/// The address of the provider's notices for this back end, as the app reaches it.
std::string noticeAddress(const BackendRequest& request, PaymentNotices::Provider provider) {
    // Uses the host the request came in with, so the address points back at whatever name the app
    // used; a request without one falls back to the loopback address.
    const auto host = request.host.empty() ? std::string("127.0.0.1") : request.host;
    return "http://" + host + "/" + PaymentNotices::path(provider);
}

std::int64_t fen(double yuan) {
    return std::llround(yuan * 100);
}

/// A prepay record the provider keeps for the payment, as the sandbox's prepay ids carry it.
std::string token(const std::string& prefix, const nlohmann::json& record) {
    // The record is serialised as JSON and Base64-encoded behind a short prefix, "wx" or "tn" in
    // the routes below.
    return prefix + platform::foundation::Base64::encode(record.dump());
}

}  // namespace

void PaymentRequests::install(Router& router, Database& db) {
    // The notice routes are installed together with the request routes, so one install call brings
    // both.
    PaymentNotices::install(router, db);

    router.json("GET", "mall/mobpay/weChatPayInfoV3.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    // A missing or bad orderNo has been recorded by the reader; the handler
                    // returns an empty value and builds nothing.
                    if (data.problem())
                        return {};
                    auto order = payable(db, *request.memberId, orderNo);
                    if (auto* problem = std::get_if<std::string>(&order))
                        return {{"code", "1"}, {"msg", *problem}};
                    // The same time stamp text is both sent as timeStamp and hashed into the sign,
                    // so the two always agree.
                    const auto stamp = std::to_string(db.clock().now());
                    // A fresh nonce for every request, sent as nonceStr and used as the salt of
                    // the sign.
                    const auto nonce = PasswordHash::newSalt();
                    const auto prepayId = token(
                        "wx", {{"appid", kWechatAppId},
                               {"mch_id", kWechatMerchant},
                               {"out_trade_no", orderNo},
                               {"total_fee", fen(std::get<nlohmann::json>(order)["due"].get<double>())},
                               {"notify_url", noticeAddress(request, PaymentNotices::Provider::Wechat)}});
                    // The sign is the first 32 characters of PasswordHash::of over the nonce, with
                    // the order number followed by the time stamp.
                    return Envelope::ok({{"appId", kWechatAppId},
                                         {"partnerId", kWechatMerchant},
                                         {"prepayId", prepayId},
                                         {"nonceStr", nonce},
                                         {"timeStamp", stamp},
                                         {"packageValue", "Sign=WXPay"},
                                         {"sign", PasswordHash::of(nonce, orderNo + stamp).substr(0, 32)}});
                });

    router.json("GET", "mall/mobpay/alipaySDKV3.ihtml", Access::Member, Source::None,
                [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
                    // This route reads the order number straight from the request parameters
                    // without the reader's checks, so a missing one becomes the empty string and
                    // goes through payable like any other number.
                    const auto orderNo = request.param("orderNo").value_or("");
                    auto order = payable(db, *request.memberId, orderNo);
                    if (auto* problem = std::get_if<std::string>(&order))
                        return {{"code", "1"}, {"msg", *problem}};
                    // The due amount as two-decimal text, such as "17.50".
                    const auto fee = Pricing::text(std::get<nlohmann::json>(order)["due"].get<double>());
                    // As Alipay's order strings are: quoted values, the notice address escaped inside its
                    // quotes.
                    const auto notify =
                        PercentCoding::encode(noticeAddress(request, PaymentNotices::Provider::Alipay));
                    // Every value sits in double quotes and the pairs are joined by '&'; the
                    // order's own values come first, then a fixed service, payment type, charset
                    // and a 30 minute timeout.
                    const auto info =
                        std::string("partner=\"") + kAlipayPartner + "\"&seller_id=\"" + kAlipayPartner +
                        "\"&out_trade_no=\"" + orderNo + "\"&subject=\"青禾到家订单\"&body=\"" + orderNo +
                        "\"&total_fee=\"" + fee + "\"&notify_url=\"" + notify +
                        "\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"" +
                        "&it_b_pay=\"30m\"";
                    // The sign is computed over the whole order string built above and appended
                    // with its sign_type as two more quoted pairs.
                    return Envelope::ok({{"orderInfo", info + "&sign=\"" + PasswordHash::of("alipay", info) +
                                                           "\"&sign_type=\"SHA256\""}});
                });

    // The UnionPay transaction number stands at the top level of the reply.
    router.json("GET", "mall/mobpay/mobileSubmitPay.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    auto order = payable(db, *request.memberId, orderNo);
                    if (auto* problem = std::get_if<std::string>(&order))
                        return {{"code", "1"}, {"msg", *problem}};
                    // UnionPay takes the amount in fen as well; the record goes out Base64-encoded
                    // behind "tn".
                    const auto tn = token(
                        "tn", {{"merId", kUnionPayMerchant},
                               {"orderId", orderNo},
                               {"txnAmt", fen(std::get<nlohmann::json>(order)["due"].get<double>())},
                               {"backUrl", noticeAddress(request, PaymentNotices::Provider::UnionPay)}});
                    // Unlike the other two routes the reply is built by hand rather than through
                    // Envelope::ok, with "tn" beside code and msg.
                    return {{"code", "0"}, {"msg", ""}, {"tn", tn}};
                });
}

}  // namespace vomo::tools
