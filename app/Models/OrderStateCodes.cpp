/*
 * Turns the order codes into texts and the receipt rule. Codes come either as OrderModel's
 * optional doubles or as raw JSON, and both go through integerValue, so the model overloads reach
 * the same switches as the numeric ones. The detail text falls back on the list text with
 * auditState 0, so only its cases 1 and 4 differ.
 */
#include "app/Models/OrderStateCodes.h"

#include <nlohmann/json.hpp>

#include "app/Models/OrderModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

long long OrderStateCodes::code(const std::optional<double>& value) {
    // The double is wrapped in JSON so it takes the same integerValue conversion as a raw reply
    // value. A missing code reads 0, which the switches treat as a real code: a missing
    // paymentState shows "未支付".
    return value ? platform::foundation::integerValue(nlohmann::json(*value)) : 0;
}

long long OrderStateCodes::code(const nlohmann::json& value) {
    return platform::foundation::integerValue(value);
}

std::string OrderStateCodes::paymentStateText(long long paymentState) {
    switch (paymentState) {
        case 0:
            return "未支付";
        case 1:
            return "已支付";
        case 2:
            return "部分支付";
        case 3:
            return "已退款";
        default:
            return {};
    }
}

std::string OrderStateCodes::listStateText(long long basicState, long long paymentState,
                                           long long auditState) {
    switch (basicState) {
        case 0:
        case 4:
            // Codes 0 and 4 show the payment state instead of a fixed text; for example,
            // basicState 4 with paymentState 1 gives "已支付".
            return paymentStateText(paymentState);
        case 1:
            return auditState == 2 ? "售后失败" : "已完成";
        case 2:
            return "已取消";
        case 3:
            return "售后中";
        case 5:
            return "已售后";
        default:
            return {};
    }
}

std::string OrderStateCodes::listStateText(const OrderModel& order) {
    return listStateText(code(order.basicState), code(order.paymentState), code(order.auditState));
}

std::string OrderStateCodes::detailStateText(long long basicState, long long paymentState) {
    switch (basicState) {
        case 1:
            return "已完成";
        case 4:
            return "处理中";
        default:
            // Every code other than 1 and 4 reads as in the list; for example, basicState 0 with
            // paymentState 2 gives "部分支付".
            return listStateText(basicState, paymentState, 0);
    }
}

std::string OrderStateCodes::paymentTypeText(long long paymentType) {
    switch (paymentType) {
        case 2:
            return "货到付款";
        case 3:
            return "到店支付";
        case 4:
            return "在线支付";
        default:
            return {};
    }
}

std::string OrderStateCodes::deliveryTypeText(long long deliveryType) {
    switch (deliveryType) {
        case 0:
            return "商家配送";
        case 1:
            return "上门自提";
        case 2:
            return "快递";
        default:
            return {};
    }
}

bool OrderStateCodes::canConfirmReceipt(long long basicState, long long deliveryState, long long paymentState,
                                        long long paymentType, long long deliveryType) {
    // All five codes must match at once; the same order paid on delivery (paymentType 2) gives
    // false.
    return basicState == 4 && deliveryState == 2 && paymentState == 1 && paymentType == 4 &&
           deliveryType == 0;
}

bool OrderStateCodes::canConfirmReceipt(const OrderModel& order) {
    return canConfirmReceipt(code(order.basicState), code(order.deliveryState), code(order.paymentState),
                             code(order.paymentType), code(order.deliveryType));
}

}  // namespace vomo
