#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One goods item as any reply gives it: a list entry, a goods detail, a cart line, an order line. Every
/// field is filled from the reply key of its own name, except `Mid` (reply key "id") and `desc` (reply key
/// "description"). Dictionaries and lists are kept as the reply gives them (null when absent). A field the
/// reply lacks stays unset: nil, or NO for a Boolean. Prices marked as numbers
/// are numbers; the others are text as the back end sends them.
class GoodsModel {
  public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    // Cart state, set only by the cart screen.
    bool isEdit = false;
    bool allSelected = false;
    bool allUnSelected = false;

    // Identity.
    Text Mid;
    Text outletId;
    Text commoNo;
    Text commoSkuNo;
    Text productId;
    Text prodNo;
    Text catNo;

    // Names and text.
    Text commoName;
    Text prodName;
    Text productName;
    Text desc;
    Text adword;
    Text commoAlias;
    Text commoAttrbuteType;
    Text commoAuditStatus;
    Text commoBrand;
    Text commoDonation;
    Text commoStatus;
    Text productArea;

    // Pictures: paths as the back end sends them.
    Text imgUrl;
    Text defaultPic;
    Text picUrl;
    Text prodPic;
    Text picPath;
    /// Picture paths of the goods detail banner, the list as the reply gives it.
    nlohmann::json images;

    // Prices.
    Number price;
    Number salePrice;
    Number currentPrice;
    Number marketPrice;
    Number markerPrice;
    Number costPrice;
    Text priceTotal;
    Text priceTotalApp;
    Text activityPrice;

    // Quantities and buying.
    Number quantity;
    Number buyState;
    Text stock;
    Text limitBuyNum;
    Text showBuyState;
    Text showBuyStateName;

    // Labels and promotions; dictionaries are null when the reply has none.
    nlohmann::json tag;
    nlohmann::json promotionTag;
    Text promotionTip;
    Text showPromotion;
    Text words;
    Text tip;
    nlohmann::json explanation;

    // Flash sale.
    nlohmann::json secKillInfo;
    Text secKillState;
    Text timeRemain;
    Text timeRemainName;

    // Life service.
    bool isLifeService = false;
    Text serviceArea;
    Text serviceContent;
    Text serviceLength;
    Text serviceTimeText;

    /// The reply keys that fill fields of another name: `Mid` from "id", `desc` from "description".
    static std::map<std::string, std::string> replacedKeyFromPropertyName();
    static const platform::foundation::KeyValueTable<GoodsModel>& keyValueTable();
};

}  // namespace vomo
