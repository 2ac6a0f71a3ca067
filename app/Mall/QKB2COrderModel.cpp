/*
 * Turns one order dictionary from a mall reply into an order record. Plain fields are copied as
 * sent. The nested "orderAddress" and "orderInvoice" objects fill the embedded address and invoice
 * records. Both item lists become goods lines through a helper that reads the seven keys they
 * share. Lines from "orderItems" gain after-sales states, while lines from "productList" get their
 * picture put after the mall image base and take the order's seller and totals, so the top-level
 * fields must be read before the lists. An "activitySupperOrderVo" object, when present, becomes
 * the promotion.
 */
#include "app/Mall/QKB2COrderModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

/// A goods line with the fields both order lists read from their line dictionaries.
std::shared_ptr<QKB2CGoodsModel> orderLineFrom(const nlohmann::json& item) {
    auto read = [&item](std::string_view key) { return MallField::forKey(item, key); };
    auto line = std::make_shared<QKB2CGoodsModel>();
    line->goodsNo = read("prodNo");
    line->specText = read("specText");
    line->goodsName = read("prodName");
    line->quantity = read("quantity");
    line->price = read("price");
    // The picture path is kept as sent here; only the "productList" loop rewrites it.
    line->imgURL = read("prodPic");
    line->weight = read("weight");
    return line;
}

}  // namespace

QKB2COrderModel QKB2COrderModel::initWithAttributes(const nlohmann::json& attributes) {
    namespace foundation = platform::foundation;
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    QKB2COrderModel order;
    order.orderNo = read("orderNo");
    order.date = read("createTime");
    // orderFee and feeTotal both read "feeTotal", so the two always hold the same value.
    order.orderFee = read("feeTotal");
    order.orderState = read("orderStateName");
    order.paymentType = read("paymentType");
    order.priceTotal = read("priceTotal");
    order.deliveryFeeTotal = read("deliveryFeeTotal");
    order.disccountAmount = read("disccountAmount");
    order.feeTotal = read("feeTotal");
    order.productNum = read("productNum");
    order.couponsFee = read("couponsFee");
    order.sellerName = read("sellerName");
    order.sellerNo = read("sellerNo");
    order.shopName = read("shopName");
    order.buyerMessage = read("buyerMessage");
    order.deliveryType = read("deliveryType");
    order.deliveryAddress = read("deliveryAddress");
    order.aftersalStateName = read("aftersalStateName");
    order.xnSettingId = read("xnSettingId");

    const nlohmann::json& orderAddress = foundation::dictionaryForKey(attributes, "orderAddress");
    QKB2CAddrListModel& addr = order.addrModel;
    // Each pair ties a reply key to the address field it fills; note that the key "deliveryData"
    // feeds deliveryDate.
    for (const auto& [key, field] : std::initializer_list<std::pair<const char*, MallField*>>{
             {"address", &addr.address},
             {"addressNo", &addr.addressNo},
             {"cellphone", &addr.cellphone},
             {"province", &addr.province},
             {"provinceName", &addr.provinceName},
             {"city", &addr.city},
             {"cityName", &addr.cityName},
             {"district", &addr.district},
             {"districtName", &addr.districtName},
             {"realName", &addr.realName},
             {"telephone", &addr.telephone},
             {"zipcode", &addr.zipcode},
             {"deliveryTime", &addr.deliveryTime},
             {"deliveryData", &addr.deliveryDate},
         }) {
        *field = MallField::forKey(orderAddress, key);
    }
    // These copy order fields read above, so they must stay after them; the address dictionary's
    // own entries for delivery type and address are not read.
    addr.logisticsType = order.deliveryType;
    addr.deliveryAddress = order.deliveryAddress;

    const nlohmann::json& orderInvoice = foundation::dictionaryForKey(attributes, "orderInvoice");
    order.invoiceModel.invoiceType = MallField::forKey(orderInvoice, "invoiceType");
    order.invoiceModel.invoiceTitle = MallField::forKey(orderInvoice, "invoiceTitle");
    order.invoiceModel.invoiceTitleType = MallField::forKey(orderInvoice, "invoiceTitleType");
    // The content line arrives under "detail"; orderNo and useInvoice are not read from this
    // object and stay empty.
    order.invoiceModel.invoiceContent = MallField::forKey(orderInvoice, "detail");

    for (const nlohmann::json& item : foundation::arrayForKey(attributes, "orderItems")) {
        auto line = orderLineFrom(item);
        // Only "orderItems" lines carry after-sales states, and their pictures stay as the reply
        // sent them.
        line->aftersaleState = MallField::forKey(item, "aftersaleState");
        line->aftersaleStateName = MallField::forKey(item, "aftersaleStateName");
        order.prodsArray.push_back(std::move(line));
    }
    // These lines stand for the whole order: each carries the order's seller and figures, whatever the
    // line's own dictionary says under those keys.
    for (const nlohmann::json& item : foundation::arrayForKey(attributes, "productList")) {
        auto line = orderLineFrom(item);
        // A picture that is not text is left as read; a text path is passed through the mall image
        // base.
        if (auto path = line->imgURL.text()) {
            line->imgURL = MallField::fromText(AppConfig::mallImageUrl(*path));
        }
        line->sellerNo = order.sellerNo;
        line->deliveryFeeTotal = order.deliveryFeeTotal;
        line->productNum = order.productNum;
        line->feeTotal = order.feeTotal;
        order.prodsArray2.push_back(std::move(line));
    }

    const nlohmann::json& activity = foundation::dictionaryForKey(attributes, "activitySupperOrderVo");
    // Only an object becomes a promotion; a missing, null or non-object value leaves
    // activitySupperOrderVo empty.
    if (activity.is_object()) {
        order.activitySupperOrderVo = QKB2CActivityModel::initWithAttributes(activity);
    }
    return order;
}

std::string QKB2COrderModel::description() const {
    // The line count covers only prodsArray2, the "productList" lines, not prodsArray.
    return "<QKB2COrderModel orderNo=" + orderNo.description() + " orderState=" + orderState.description() +
           " feeTotal=" + feeTotal.description() + " lines=" + std::to_string(prodsArray2.size()) + ">";
}

}  // namespace vomo
