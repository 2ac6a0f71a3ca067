#include "tools/backend/PaymentRequests.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "tools/backend/BackendClock.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/PasswordHash.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

/// A committed online order of the member that can be paid now, with what remains to pay, or why not.
std::variant<nlohmann::json, std::string> payable(Database& db, std::int64_t memberId,
                                                  const std::string& orderNo) {
    auto order = db.queryOne("SELECT * FROM orders WHERE orderNo = ? AND memberId = ? AND committed = 1",
                             {orderNo, memberId});
    if (!order.is_object())
        return std::string("订单不存在");
    auto state = OrderLife::stateOf(db, memberId, orderNo);
    if (auto after = OrderLife::apply(*state, OrderLife::Event::Pay);
        std::holds_alternative<std::string>(after))
        return std::get<std::string>(after);
    order["due"] = Pricing::round(order["feeTotal"].get<double>() - order["paidAmount"].get<double>());
    return order;
}

}  // namespace

void PaymentRequests::install(Router& router, Database& db) {
    router.json("GET", "mall/mobpay/weChatPayInfoV3.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    auto order = payable(db, *request.memberId, orderNo);
                    if (auto* problem = std::get_if<std::string>(&order))
                        return {{"code", "1"}, {"msg", *problem}};
                    const auto stamp = std::to_string(db.clock().now());
                    const auto nonce = PasswordHash::newSalt();
                    return Envelope::ok({{"appId", "wxvomo0000000001"},
                                         {"partnerId", "1900000109"},
                                         {"prepayId", "wx" + orderNo},
                                         {"nonceStr", nonce},
                                         {"timeStamp", stamp},
                                         {"packageValue", "Sign=WXPay"},
                                         {"sign", PasswordHash::of(nonce, orderNo + stamp).substr(0, 32)}});
                });

    router.json(
        "GET", "mall/mobpay/alipaySDKV3.ihtml", Access::Member, Source::None,
        [&db](const BackendRequest& request, DataReader&) -> nlohmann::json {
            const auto orderNo = request.param("orderNo").value_or("");
            auto order = payable(db, *request.memberId, orderNo);
            if (auto* problem = std::get_if<std::string>(&order))
                return {{"code", "1"}, {"msg", *problem}};
            const auto fee = Pricing::text(std::get<nlohmann::json>(order)["due"].get<double>());
            const auto info = "partner=\"2088000000000000\"&out_trade_no=\"" + orderNo +
                              "\"&subject=\"青禾到家订单\"&total_fee=\"" + fee + "\"";
            return Envelope::ok({{"orderInfo", info + "&sign=\"" + PasswordHash::of("alipay", info) + "\""}});
        });

    // The UnionPay transaction number stands at the top level of the reply.
    router.json(
        "GET", "mall/mobpay/mobileSubmitPay.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto orderNo = data.text("orderNo");
            if (data.problem())
                return {};
            auto order = payable(db, *request.memberId, orderNo);
            if (auto* problem = std::get_if<std::string>(&order))
                return {{"code", "1"}, {"msg", *problem}};
            return {{"code", "0"}, {"msg", ""}, {"tn", PasswordHash::of("unionpay", orderNo).substr(0, 21)}};
        });
}

}  // namespace vomo::tools
