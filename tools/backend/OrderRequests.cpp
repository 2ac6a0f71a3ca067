#include "tools/backend/OrderRequests.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/CouponRequests.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/PasswordHash.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

constexpr const char* kOrderColumns = "SELECT * FROM orders ";

std::string str(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : std::string{};
}
double num(const nlohmann::json& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

/// What delivery costs: the fee before the discount, the discount, and what remains.
struct DeliveryFee {
    double total = 0, discount = 0;
    double fee() const { return total - discount; }
};

DeliveryFee deliveryFee(const nlohmann::json& shop, const nlohmann::json& order) {
    DeliveryFee fee;
    if (shop.contains("isLifeService") || order["deliveryType"] == 1)
        return fee;
    fee.total = num(shop["deliveryPrice"]);
    if (num(order["priceTotal"]) >= num(shop["sendPrice"]))
        fee.discount = fee.total;
    return fee;
}

double feeTotal(const nlohmann::json& order, const DeliveryFee& fee) {
    return std::max(0.0, num(order["priceTotal"]) + fee.fee() - num(order["couponValue"]));
}

nlohmann::json loadOrder(Database& db, std::int64_t memberId, const std::string& orderNo, bool committed) {
    return db.queryOne(std::string(kOrderColumns) + "WHERE orderNo = ? AND memberId = ? AND committed = ?",
                       {orderNo, memberId, std::int64_t{committed ? 1 : 0}});
}

nlohmann::json draftOf(Database& db, std::int64_t memberId) {
    return db.queryOne(std::string(kOrderColumns) + "WHERE memberId = ? AND committed = 0", {memberId});
}

nlohmann::json items(Database& db, const std::string& orderNo) {
    auto out = nlohmann::json::array();
    for (const auto& row :
         db.query(std::string("SELECT g.commoSkuNo, g.commoNo, g.productId, g.outletId, g.catNo, "
                              "g.commoName, g.description, g.adword, g.defaultPic, i.price, "
                              "g.marketPrice, g.stock, g.saleNum, g.isLifeService, g.limitBuyNum, i.quantity "
                              "FROM order_items i JOIN goods g ON g.productId = i.productId "
                              "WHERE i.orderNo = ? ORDER BY i.rowid"),
                  {orderNo})) {
        auto goods = CatalogueRecords::goods(row);
        goods["quantity"] = row["quantity"];
        goods["priceTotalApp"] =
            CatalogueRecords::money(row["quantity"].get<std::int64_t>() * num(row["price"]));
        out.push_back(std::move(goods));
    }
    return out;
}

/// The figures every order reply repeats.
nlohmann::json amounts(Database& db, const nlohmann::json& order) {
    const auto shop = CatalogueRecords::shop(db, str(order["outletId"]));
    const auto fee = deliveryFee(shop, order);
    return {{"feeTotal", feeTotal(order, fee)},
            {"priceTotal", num(order["priceTotal"])},
            {"discountTotal", num(order["couponValue"])},
            {"couponsFee", num(order["couponValue"])},
            {"deliveryFeeTotal", fee.total},
            {"discountDeliveryFeeTotal", fee.discount},
            {"tipInfo",
             fee.fee() > 0 ? "满" + CatalogueRecords::money(num(shop["sendPrice"])) + "元免配送费" : ""},
            {"settleState", "0"}};
}

/// The coupons of the member that this order could use.
nlohmann::json usableCoupons(Database& db, std::int64_t memberId, const nlohmann::json& order) {
    auto out = nlohmann::json::array();
    for (const auto& row :
         db.query(std::string(CouponRequests::kColumns) +
                      "JOIN member_coupons m ON m.couponNo = c.couponNo WHERE m.memberId = ? AND "
                      "m.state = '0' AND c.useCondition <= ? AND (c.outletId IS NULL OR c.outletId = ?) "
                      "ORDER BY m.id",
                  {memberId, num(order["priceTotal"]), str(order["outletId"])})) {
        auto coupon = CouponRequests::record(row);
        coupon["couponValue"] = row["faceValue"];
        coupon["couponsState"] = 0;
        out.push_back(std::move(coupon));
    }
    return out;
}

nlohmann::json serviceTimes(Database& db) {
    auto dates = nlohmann::json::array();
    for (int day = 1; day <= 3; ++day) {
        auto row = db.queryOne("SELECT date('now', ?) AS d, strftime('%m月%d日', 'now', ?) AS t",
                               {"+" + std::to_string(day) + " day", "+" + std::to_string(day) + " day"});
        dates.push_back({{"serviceDate", row["d"]},
                         {"serviceDateText", row["t"]},
                         {"serviceTimeItem",
                          {{{"serviceStartTime", "09:00"}, {"serviceEndTime", "12:00"}},
                           {{"serviceStartTime", "14:00"}, {"serviceEndTime", "18:00"}}}}});
    }
    return {{"title", "服务时间"}, {"data", dates}};
}

nlohmann::json confirmation(Database& db, std::int64_t memberId, const nlohmann::json& order) {
    const auto shop = CatalogueRecords::shop(db, str(order["outletId"]));
    const auto coupons = usableCoupons(db, memberId, order);
    nlohmann::json obj = {
        {"outletInfo", shop},
        {"orderNo", order["orderNo"]},
        {"outletId", order["outletId"]},
        {"organId", shop["organId"]},
        {"orderItems", items(db, str(order["orderNo"]))},
        {"supportPayType",
         {{"title", "支付方式"},
          {"data",
           {{{"payType", "4"}, {"payText", "在线支付"}}, {{"payType", "2"}, {"payText", "货到付款"}}}}}},
        {"couponTip",
         {{"useCoupon", coupons.size()},
          {"useCouponTip", coupons.empty() ? "暂无可用优惠券" : std::to_string(coupons.size()) + "张可用"}}},
    };
    if (shop.contains("isLifeService")) {
        obj["supportServiceTime"] = serviceTimes(db);
    } else {
        obj["supportDeliverType"] = {
            {"title", "配送方式"},
            {"data",
             {{{"deliverType", "0"}, {"deliverText", "商家配送"}, {"usePayType", "4,2"}},
              {{"deliverType", "1"}, {"deliverText", "上门自提"}, {"usePayType", "4"}}}}};
    }
    obj.update(amounts(db, order));
    return obj;
}

std::string newOrderNo(Database& db) {
    auto row =
        db.queryOne("SELECT strftime('%Y%m%d', 'now') AS d, COALESCE(MAX(rowid), 0) + 1 AS n FROM orders");
    auto n = std::to_string(row["n"].get<std::int64_t>());
    return "VO" + row["d"].get<std::string>() + std::string(n.size() < 6 ? 6 - n.size() : 0, '0') + n;
}

/// An order as the order list carries it.
nlohmann::json listed(Database& db, const nlohmann::json& order) {
    const auto shop = CatalogueRecords::shop(db, str(order["outletId"]));
    nlohmann::json out = {{"orderNo", order["orderNo"]},
                          {"outletId", order["outletId"]},
                          {"outletName", shop["outletName"]},
                          {"outletTelephone", shop["telephone"]},
                          {"basicState", order["basicState"]},
                          {"paymentState", order["paymentState"]},
                          {"deliveryState", order["deliveryState"]},
                          {"deliveryType", order["deliveryType"]},
                          {"paymentType", order["paymentType"]},
                          {"auditState", order["auditState"]},
                          {"serviceState", order["serviceState"]},
                          {"buyerMessage", order["buyerMessage"]},
                          {"createTime", order["createTime"]},
                          {"orderItems", items(db, str(order["orderNo"]))}};
    const auto figures = amounts(db, order);
    out["feeTotal"] = CatalogueRecords::money(figures["feeTotal"].get<double>());
    out["priceTotal"] = CatalogueRecords::money(figures["priceTotal"].get<double>());
    return out;
}

void restock(Database& db, const std::string& orderNo, int sign) {
    db.run(
        "UPDATE goods SET stock = stock + ? * (SELECT quantity FROM order_items i WHERE i.orderNo = ? AND "
        "i.productId = goods.productId), saleNum = saleNum - ? * (SELECT quantity FROM order_items i WHERE "
        "i.orderNo = ? AND i.productId = goods.productId) WHERE productId IN (SELECT productId FROM "
        "order_items "
        "WHERE orderNo = ?)",
        {std::int64_t{sign}, orderNo, std::int64_t{sign}, orderNo, orderNo});
}

/// A committed, unpaid online order of the member, or the reason it cannot be paid.
std::variant<nlohmann::json, std::string> payable(Database& db, std::int64_t memberId,
                                                  const std::string& orderNo) {
    auto order = loadOrder(db, memberId, orderNo, true);
    if (!order.is_object())
        return std::string("订单不存在");
    if (order["basicState"] != 0 || order["paymentState"] != 0)
        return std::string("订单当前状态不能支付");
    return order;
}

}  // namespace

void OrderRequests::install(Router& router, Database& db) {
    router.json(
        "GET", "dezi/order/trade/toAddOrder2V2.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto outletId = data.text("outlet");
            if (data.problem())
                return {};
            if (CatalogueRecords::shop(db, outletId).is_null())
                return Envelope::fail("店铺不存在");
            auto lines = db.query(
                "SELECT c.prodNo, c.num, g.price, g.stock FROM cart_items c JOIN goods g "
                "ON g.productId = c.prodNo WHERE c.memberId = ? AND g.outletId = ? AND "
                "c.checked = 1 ORDER BY c.rowid",
                {*request.memberId, outletId});
            if (lines.empty())
                return Envelope::fail("请选择要结算的商品");
            double total = 0;
            for (const auto& line : lines)
                total += line["num"].get<std::int64_t>() * num(line["price"]);
            // One draft at a time: a new confirmation replaces the one left behind.
            db.run("DELETE FROM orders WHERE memberId = ? AND committed = 0", {*request.memberId});
            const auto orderNo = newOrderNo(db);
            if (db.run("INSERT INTO orders (orderNo, memberId, outletId, priceTotal) VALUES (?, ?, ?, ?)",
                       {orderNo, *request.memberId, outletId, total}))
                return Envelope::fail("结算失败，请重试");
            for (const auto& line : lines)
                db.run("INSERT INTO order_items (orderNo, productId, quantity, price) VALUES (?, ?, ?, ?)",
                       {orderNo, str(line["prodNo"]), line["num"].get<std::int64_t>(), num(line["price"])});
            return Envelope::ok(confirmation(db, *request.memberId, draftOf(db, *request.memberId)));
        });

    router.json("GET", "dezi/order/trade/setDeliveryType.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto type = data.text("deliveryType");
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    if (type != "0" && type != "1")
                        return Envelope::fail("配送方式错误");
                    if (!loadOrder(db, *request.memberId, orderNo, false).is_object())
                        return Envelope::fail("订单已失效，请重新结算");
                    db.run("UPDATE orders SET deliveryType = ? WHERE orderNo = ?",
                           {std::int64_t{type == "1"}, orderNo});
                    return Envelope::ok(amounts(db, loadOrder(db, *request.memberId, orderNo, false)));
                });

    router.json("GET", "dezi/order/trade/queryECouponV2.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    data.text("couponsType");
                    data.number("orderAmount");
                    if (data.problem())
                        return {};
                    auto order = draftOf(db, *request.memberId);
                    if (!order.is_object())
                        return Envelope::fail("订单已失效，请重新结算");
                    return Envelope::ok({{"dataList", usableCoupons(db, *request.memberId, order)}});
                });

    router.json(
        "GET", "dezi/order/trade/useECouponV3.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto couponNo = data.text("couponNo");
            data.escapedText("couponName");
            if (data.problem())
                return {};
            auto order = draftOf(db, *request.memberId);
            if (!order.is_object())
                return Envelope::fail("订单已失效，请重新结算");
            const auto usable = usableCoupons(db, *request.memberId, order);
            auto found = std::find_if(usable.begin(), usable.end(),
                                      [&](const auto& c) { return c["couponNo"] == couponNo; });
            if (found == usable.end())
                return Envelope::fail("该优惠券不能用于本订单");
            // The amount comes from the coupon itself, never from what the app sent.
            db.run("UPDATE orders SET couponNo = ?, couponValue = ? WHERE orderNo = ?",
                   {couponNo, num((*found)["faceValue"]), str(order["orderNo"])});
            auto figures = amounts(db, draftOf(db, *request.memberId));
            return Envelope::ok({{"couponName", (*found)["couponsName"]},
                                 {"couponNo", couponNo},
                                 {"couponType", (*found)["couponsType"]},
                                 {"couponValue", (*found)["faceValue"]},
                                 {"deliveryFee", figures["deliveryFeeTotal"].get<double>() -
                                                     figures["discountDeliveryFeeTotal"].get<double>()},
                                 {"deliveryFeeTotal", figures["deliveryFeeTotal"]},
                                 {"discountDeliveryFeeTotal", figures["discountDeliveryFeeTotal"]},
                                 {"falg", 1},
                                 {"feeTotal", figures["feeTotal"]}});
        });

    router.json(
        "GET", "dezi/order/trade/cancelECoupon.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            data.text("couponNo");
            if (data.problem())
                return {};
            auto order = draftOf(db, *request.memberId);
            if (!order.is_object())
                return Envelope::fail("订单已失效，请重新结算");
            db.run("UPDATE orders SET couponNo = NULL, couponValue = 0 WHERE orderNo = ?",
                   {str(order["orderNo"])});
            return Envelope::ok({{"feeTotal", amounts(db, draftOf(db, *request.memberId))["feeTotal"]}});
        });

    router.json(
        "POST", "dezi/order/trade/submitOrderInfoV3.ihtml", Access::Member, Source::FormData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto couponNo = data.escapedText("couponNo");
            const auto outletId = data.text("outletId");
            const auto addressNo = data.text("addressNo", "");
            const auto deliveryType = data.text("deliveryType", "0");
            const auto contactName = data.escapedText("contactName");
            const auto cellphone = data.text("cellphone");
            const auto paymentType = data.text("paymentType");
            const auto buyerMessage = data.escapedText("buyerMessage");
            const auto address = data.escapedText("address");
            const auto serviceTimeText = data.text("serviceTimeText", "");
            if (data.problem())
                return {};
            auto order = draftOf(db, *request.memberId);
            if (!order.is_object() || order["outletId"] != outletId)
                return Envelope::fail("订单已失效，请重新结算");
            if (paymentType != "2" && paymentType != "4")
                return Envelope::fail("请选择支付方式");
            const auto shop = CatalogueRecords::shop(db, outletId);
            const bool delivered = !shop.contains("isLifeService") && deliveryType != "1";
            if ((delivered || shop.contains("isLifeService")) &&
                (contactName.empty() || cellphone.empty() || address.empty()))
                return Envelope::fail("请填写收货地址");
            if (shop.contains("isLifeService") && serviceTimeText.find_first_not_of(' ') == std::string::npos)
                return Envelope::fail("请选择服务时间");
            const auto orderNo = str(order["orderNo"]);
            if (couponNo != str(order["couponNo"]))
                return Envelope::fail("优惠券已变更，请重新选择");
            for (const auto& line : db.query("SELECT i.quantity, g.stock, g.commoName FROM order_items i "
                                             "JOIN goods g ON g.productId = i.productId WHERE i.orderNo = ?",
                                             {orderNo})) {
                if (line["quantity"].get<std::int64_t>() > line["stock"].get<std::int64_t>())
                    return Envelope::fail(str(line["commoName"]) + "库存不足");
            }
            db.run("BEGIN");
            db.run(
                "UPDATE orders SET committed = 1, paymentType = ?, deliveryType = ?, addressNo = ?, "
                "contactName = ?, cellphone = ?, address = ?, buyerMessage = ?, serviceTimeText = ?, "
                "createTime = datetime('now', 'localtime') WHERE orderNo = ?",
                {std::int64_t{paymentType == "2" ? 2 : 4}, std::int64_t{deliveryType == "1" ? 1 : 0},
                 addressNo, contactName, cellphone, address, buyerMessage, serviceTimeText, orderNo});
            restock(db, orderNo, -1);
            db.run(
                "DELETE FROM cart_items WHERE memberId = ? AND prodNo IN (SELECT productId FROM "
                "order_items WHERE orderNo = ?)",
                {*request.memberId, orderNo});
            if (!couponNo.empty())
                db.run("UPDATE member_coupons SET state = '1' WHERE memberId = ? AND couponNo = ?",
                       {*request.memberId, couponNo});
            if (db.run("COMMIT")) {
                db.run("ROLLBACK");
                return Envelope::fail("下单失败，请重试");
            }
            auto committed = loadOrder(db, *request.memberId, orderNo, true);
            return Envelope::ok(
                {{"orderNo", orderNo},
                 {"feeTotal", CatalogueRecords::money(amounts(db, committed)["feeTotal"].get<double>())},
                 {"paymentType", paymentType},
                 {"payRemark", paymentType == "4" ? "请尽快完成在线支付" : "货到付款，请在收货时付款"}},
                "下单成功");
        });

    // The list's two tabs: "0" orders in progress, "1" finished ones (done, cancelled, after-sales done).
    router.json(
        "GET", "dezi/order/trade/queryOrder.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto state = data.text("orderState", "");
            const auto page = data.integer("page", 1);
            const auto size = std::clamp<std::int64_t>(data.integer("size", 10), 1, 1000);
            if (data.problem())
                return {};
            std::string where = "WHERE memberId = ? AND committed = 1";
            if (state == "0")
                where += " AND basicState IN (0, 3, 4)";
            else if (state == "1")
                where += " AND basicState IN (1, 2, 5)";
            auto rows = nlohmann::json::array();
            for (const auto& order :
                 db.query(std::string(kOrderColumns) + where + " ORDER BY rowid DESC", {*request.memberId}))
                rows.push_back(listed(db, order));
            return Envelope::ok(Envelope::page(rows, page, size));
        });

    router.json("GET", "dezi/order/trade/toDetailOrderV2.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    auto order = loadOrder(db, *request.memberId, orderNo, true);
                    if (!order.is_object())
                        return Envelope::fail("订单不存在");
                    auto obj = listed(db, order);
                    obj.update(amounts(db, order));
                    obj["outletInfo"] = CatalogueRecords::shop(db, str(order["outletId"]));
                    obj["orderAddress"] = {{"realName", order["contactName"]},
                                           {"cellphone", order["cellphone"]},
                                           {"address", order["address"]}};
                    obj["serviceAppointmentTime"] = order["serviceTimeText"];
                    obj["afterSaleReason"] = {{{"reasonCode", "1"}, {"reasonText", "商品质量问题"}},
                                              {{"reasonCode", "2"}, {"reasonText", "商品与描述不符"}},
                                              {{"reasonCode", "3"}, {"reasonText", "不想要了"}}};
                    return Envelope::ok(obj);
                });

    router.json(
        "GET", "dezi/order/trade/orderCancelOper.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto orderNo = data.text("orderNo");
            const auto reason = data.text("cancelReason", "");
            if (data.problem())
                return {};
            auto order = loadOrder(db, *request.memberId, orderNo, true);
            if (!order.is_object())
                return Envelope::fail("订单不存在");
            if (order["basicState"] != 0 || order["paymentState"] != 0)
                return Envelope::fail("订单当前状态不能取消");
            db.run("UPDATE orders SET basicState = 2, cancelReason = ? WHERE orderNo = ?", {reason, orderNo});
            restock(db, orderNo, 1);
            if (!str(order["couponNo"]).empty())
                db.run("UPDATE member_coupons SET state = '0' WHERE memberId = ? AND couponNo = ?",
                       {*request.memberId, str(order["couponNo"])});
            return Envelope::ok(nlohmann::json::object(), "订单已取消");
        });

    for (const char* path :
         {"dezi/order/trade/confirmReceipt.ihtml", "dezi/order/trade/updateServiceFinish.ihtml"}) {
        const bool service = std::string(path).find("Service") != std::string::npos;
        router.json(
            "GET", path, Access::Member, Source::QueryData,
            [&db, service](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                const auto orderNo = data.text("orderNo");
                if (service)
                    data.text("outletId");
                if (data.problem())
                    return {};
                auto order = loadOrder(db, *request.memberId, orderNo, true);
                if (!order.is_object())
                    return Envelope::fail("订单不存在");
                if (order["basicState"] != 0)
                    return Envelope::fail("订单当前状态不能确认");
                db.run(
                    "UPDATE orders SET basicState = 1, deliveryState = 2, serviceState = ? WHERE orderNo = ?",
                    {std::int64_t{service ? 1 : 0}, orderNo});
                if (service)
                    return Envelope::ok("服务已完成");
                return Envelope::ok(nlohmann::json::object(), "已确认收货");
            });
    }

    router.json("GET", "mall/mobpay/weChatPayInfoV3.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto orderNo = data.text("orderNo");
                    if (data.problem())
                        return {};
                    auto order = payable(db, *request.memberId, orderNo);
                    if (auto* problem = std::get_if<std::string>(&order))
                        return Envelope::fail(*problem);
                    const auto stamp =
                        db.queryOne("SELECT strftime('%s', 'now') AS t")["t"].get<std::string>();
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
                return Envelope::fail(*problem);
            const auto fee =
                CatalogueRecords::money(amounts(db, std::get<nlohmann::json>(order))["feeTotal"]);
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
                return Envelope::fail(*problem);
            return {{"code", "0"}, {"msg", ""}, {"tn", PasswordHash::of("unionpay", orderNo).substr(0, 21)}};
        });

    router.json(
        "POST", "dezi/order/refundprod/applyForRejected.ihtml", Access::Member, Source::FormData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto orderNo = data.text("orderNo");
            const auto problemType = data.text("problemType", "");
            const auto describe = data.text("problemDescribe", "");
            const auto refundType = data.text("refundType", "2");
            if (data.problem())
                return {};
            auto order = loadOrder(db, *request.memberId, orderNo, true);
            if (!order.is_object())
                return Envelope::fail("订单不存在");
            if (order["basicState"] != 0 && order["basicState"] != 1)
                return Envelope::fail("订单当前状态不能申请售后");
            const std::vector<std::string> reasons = {"", "商品质量问题", "商品与描述不符", "不想要了"};
            const auto index = problemType.size() == 1 && problemType[0] >= '1' && problemType[0] <= '3'
                                   ? problemType[0] - '0'
                                   : 0;
            db.run(
                "INSERT INTO refunds (memberId, orderNo, operateType, problemType, problemName, "
                "problemDescribe, refundAmount, applyTime) VALUES (?, ?, ?, ?, ?, ?, ?, "
                "datetime('now', 'localtime'))",
                {*request.memberId, orderNo, refundType, problemType,
                 std::string(index ? reasons[static_cast<std::size_t>(index)] : "其他"), describe,
                 amounts(db, order)["feeTotal"].get<double>()});
            db.run("UPDATE orders SET basicState = 3 WHERE orderNo = ?", {orderNo});
            return Envelope::ok(nlohmann::json::object(), "申请已提交");
        });

    router.json("GET", "dezi/order/refundprod/queryRejectedRecord.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    data.text("operateType", "");
                    const auto page = std::max<std::int64_t>(1, data.integer("page", 1));
                    const auto size = std::clamp<std::int64_t>(data.integer("size", 10), 1, 1000);
                    if (data.problem())
                        return {};
                    auto records = nlohmann::json::array();
                    for (const auto& row :
                         db.query("SELECT r.*, o.outletId FROM refunds r JOIN orders o "
                                  "ON o.orderNo = r.orderNo WHERE r.memberId = ? ORDER BY r.id DESC",
                                  {*request.memberId})) {
                        auto order = loadOrder(db, *request.memberId, str(row["orderNo"]), true);
                        const auto figures = amounts(db, order);
                        records.push_back(
                            {{"aftersaleNo", "AS" + std::to_string(row["id"].get<std::int64_t>())},
                             {"orderNo", row["orderNo"]},
                             {"outletName", CatalogueRecords::shop(db, str(row["outletId"]))["outletName"]},
                             {"applyTime", row["applyTime"]},
                             {"aftersaleState", "1"},
                             {"aftersaleType", row["operateType"]},
                             {"auditState", 0},
                             {"appliDescribe", "0"},
                             {"problemType", row["problemType"]},
                             {"problemName", row["problemName"]},
                             {"problemDescribe", row["problemDescribe"]},
                             {"refundAmount", row["refundAmount"]},
                             {"couponsFee", figures["couponsFee"]},
                             {"deliveryFeeTotal", figures["deliveryFeeTotal"]},
                             {"discountDeliveryFeeTotal", figures["discountDeliveryFeeTotal"]},
                             {"aftersaleCommodities", items(db, str(row["orderNo"]))}});
                    }
                    auto paged = Envelope::page(records, page, size);
                    return Envelope::ok({{"dataList", paged["rows"]},
                                         {"totalCount", paged["total"]},
                                         {"currentPage", page},
                                         {"pageSize", size}});
                });
}

}  // namespace vomo::tools
