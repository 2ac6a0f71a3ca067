#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Mall/MallField.h"
#include "app/Mall/QKB2CActivityModel.h"
#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CInvoiceModel.h"

namespace vomo {

class QKB2CGoodsModel;

/// One mall order as the order list and the checkout's delivery step return it. Every plain field holds
/// the reply's value as sent; the state texts are the back end's words.
class QKB2COrderModel {
  public:
    MallField orderNo;
    /// From "createTime".
    MallField date;
    /// From "feeTotal", as `feeTotal` is.
    MallField orderFee;
    /// From "orderStateName".
    MallField orderState;
    MallField paymentType;
    MallField priceTotal;
    /// The consignee from "orderAddress", carrying the order's `deliveryType` (as `logisticsType`) and
    /// `deliveryAddress`; always present, empty fields when the reply has no address.
    QKB2CAddrListModel addrModel;
    /// From "orderInvoice"; always present. Its `orderNo` and `useInvoice` stay empty.
    QKB2CInvoiceModel invoiceModel;
    /// The promotion applied to the order; nothing when the reply has none.
    std::optional<QKB2CActivityModel> activitySupperOrderVo;
    MallField deliveryFeeTotal;
    MallField disccountAmount;
    MallField feeTotal;
    MallField productNum;
    /// The lines of "orderItems", with their after-sales states; pictures as sent.
    std::vector<std::shared_ptr<QKB2CGoodsModel>> prodsArray;
    /// The lines of "productList", each with the order's seller, fees and goods count; pictures after the
    /// mall image base.
    std::vector<std::shared_ptr<QKB2CGoodsModel>> prodsArray2;
    MallField couponsFee;
    MallField sellerName;
    MallField sellerNo;
    MallField shopName;
    MallField buyerMessage;
    MallField deliveryType;
    MallField deliveryAddress;
    MallField aftersalStateName;
    /// Not in the reply: empty after construction.
    MallField shopId;
    /// The shop's customer-service chat setting.
    MallField xnSettingId;

    /// Reads the order; absent or null lists and objects give empty lists and empty records. Never fails.
    static QKB2COrderModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2COrderModel orderNo=… orderState=… feeTotal=… lines=…>".
    std::string description() const;
};

}  // namespace vomo
