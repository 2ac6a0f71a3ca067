/*
 * Turns rows of the orders table into the JSON that the order list, the order detail and the
 * after-sales records carry. listed builds a list entry, and items adds the goods lines at the
 * prices that were paid. detail starts from listed and puts the amounts, the shop, the address and
 * the times on top. The small helpers below read loose JSON values and give a fixed fallback when
 * a column is null or of another type, so a missing column gives a default instead of an error.
 */
#include "tools/backend/OrderRecords.h"

#include <nlohmann/json.hpp>

#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/Database.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

// Any value that is not a number, such as null, text or an absent key, counts as 0.0, so amounts
// from partly filled rows still add up.
double number(const nlohmann::json& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

// State codes go out as texts of digits. A value that is not an integer, such as a null column,
// reads as "0", the first state of each field.
std::string code(const nlohmann::json& v) {
    return v.is_number_integer() ? std::to_string(v.get<std::int64_t>()) : "0";
}

// A time in seconds becomes the shop's date-time text. A null time, such as an order never paid or
// finished, gives an empty text.
std::string timeText(const nlohmann::json& v) {
    return v.is_number_integer() ? ShopTime::dateTime(v.get<std::int64_t>()) : "";
}

}  // namespace

// Lines come back in the order they were inserted into order_items (i.rowid), so they keep the
// order they were committed in. Each line starts from the catalogue's view of the goods, and its
// price fields are then replaced by what was paid.
nlohmann::json OrderRecords::items(Database& db, const std::string& orderNo) {
    auto out = nlohmann::json::array();
    for (const auto& row :
         db.query("SELECT g.*, i.quantity, i.price AS paid, i.offer FROM order_items i JOIN goods g ON "
                  "g.productId = i.productId WHERE i.orderNo = ? ORDER BY i.rowid",
                  {orderNo})) {
        auto goods = CatalogueRecords::goods(db, row);
        // What it was bought for and as, not what it costs today.
        goods.erase("tag");
        goods.erase("secKillInfo");
        goods.erase("promotionTip");
        // The offer column records which offer the line was bought under. A text starting with
        // "flash:" gets tag type "1", since rfind from position 0 matches only at the start.
        // Exactly "limit" gets type "2". Anything else gets no tag.
        const auto offer = text(row["offer"]);
        if (offer.rfind("flash:", 0) == 0)
            goods["tag"] = {{"type", "1"}, {"typeName", "秒杀"}};
        else if (offer == "limit")
            goods["tag"] = {{"type", "2"}, {"typeName", "限购"}};
        // All three price fields carry the paid unit price, so a later catalogue price change does
        // not alter an old order.
        goods["price"] = row["paid"];
        goods["salePrice"] = row["paid"];
        goods["currentPrice"] = row["paid"];
        goods["quantity"] = row["quantity"];
        // The line total is the paid price times the quantity: 12.5 paid for quantity 2 gives 25
        // before Pricing::text formats it.
        goods["priceTotalApp"] = Pricing::text(number(row["paid"]) * number(row["quantity"]));
        out.push_back(std::move(goods));
    }
    return out;
}

// discountTotal adds the order's reduction to its coupon value and rounds with Pricing::round, so
// 3 and 5 give 8. The other four amounts pass through as numbers.
nlohmann::json OrderRecords::amounts(const nlohmann::json& order) {
    return {{"feeTotal", number(order["feeTotal"])},
            {"priceTotal", number(order["priceTotal"])},
            {"discountTotal", Pricing::round(number(order["reduction"]) + number(order["couponValue"]))},
            {"deliveryFeeTotal", number(order["deliveryFeeTotal"])},
            {"discountDeliveryFeeTotal", number(order["deliveryFeeDiscount"])}};
}

nlohmann::json OrderRecords::listed(Database& db, const nlohmann::json& order) {
    // When the shop is not found the result is not an object, and the name and telephone fall back
    // to empty texts.
    const auto shop = CatalogueRecords::shop(db, text(order["outletId"]));
    nlohmann::json out = {{"orderNo", order["orderNo"]},
                          {"outletId", order["outletId"]},
                          {"outletName", shop.is_object() ? shop["outletName"] : nlohmann::json("")},
                          {"outletTelephone", shop.is_object() ? shop["telephone"] : nlohmann::json("")},
                          {"basicState", code(order["basicState"])},
                          {"paymentState", code(order["paymentState"])},
                          {"deliveryState", code(order["deliveryState"])},
                          {"deliveryType", code(order["deliveryType"])},
                          {"paymentType", code(order["paymentType"])},
                          {"auditState", code(order["auditState"])},
                          {"serviceState", code(order["serviceState"])},
                          {"buyerMessage", text(order["buyerMessage"])},
                          {"createTime", timeText(order["committedAt"])},
                          {"orderItems", items(db, text(order["orderNo"]))},
                          {"feeTotal", Pricing::text(number(order["feeTotal"]))},
                          {"priceTotal", Pricing::text(number(order["priceTotal"]))}};
    return out;
}

nlohmann::json OrderRecords::detail(Database& db, const nlohmann::json& order) {
    // amounts is merged over listed, so feeTotal and priceTotal, which are texts in the list
    // entry, become numbers in the detail.
    auto obj = listed(db, order);
    obj.update(amounts(order));
    // couponsFee is set only when the order carries a coupon number; otherwise the key is absent.
    if (!text(order["couponNo"]).empty())
        obj["couponsFee"] = number(order["couponValue"]);
    obj["outletInfo"] = CatalogueRecords::shop(db, text(order["outletId"]));
    // A pick-up order's address is where it is picked up: the shop's.
    const bool pickUp = order["deliveryType"] == 1;
    // This is the shop just stored, read for the pick-up address. When it is not an object, even a
    // pick-up order shows its own stored address.
    const auto& shop = obj["outletInfo"];
    obj["orderAddress"] = {
        {"realName", text(order["contactName"])},
        {"cellphone", text(order["cellphone"])},
        {"address", pickUp && shop.is_object() ? text(shop["fullAddress"]) : text(order["address"])}};
    obj["serviceAppointmentTime"] = text(order["serviceTimeText"]);
    obj["cancelReason"] = text(order["cancelReason"]);
    obj["payTime"] = timeText(order["paidAt"]);
    obj["finishTime"] = timeText(order["finishedAt"]);
    // The codes "1" to "3" and the code-less catch-all match the reasons list that the refund
    // application maps problemType onto. A code the app picks here therefore comes back as the
    // same problemName in the records.
    obj["afterSaleReason"] = {{{"reasonCode", "1"}, {"reasonText", "商品质量问题"}},
                              {{"reasonCode", "2"}, {"reasonText", "商品与描述不符"}},
                              {{"reasonCode", "3"}, {"reasonText", "不想要了"}},
                              // No code: the application names no problem type and is recorded as "其他".
                              {{"reasonCode", ""}, {"reasonText", "其他"}}};
    return obj;
}

}  // namespace vomo::tools
