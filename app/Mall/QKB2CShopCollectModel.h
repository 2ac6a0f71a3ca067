#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

class QKB2CShopCollectSubModel;

/// A page of the mall's shops in one province. The record declares the fields of its shop
/// (`QKB2CShopCollectSubModel`) and product (`QKB2CShopCollectDetailModel`) records too; each level fills
/// its own. Values are kept as the reply gives them; pictures go after the mall image base.
class QKB2CShopCollectModel {
  public:
    /// The shops, in reply order; empty when the reply lists none.
    std::vector<std::shared_ptr<QKB2CShopCollectSubModel>> data;
    /// From the top of the reply, beside `code` (not from `obj`).
    MallField provinceName;
    MallField provinceCode;
    MallField shopId;
    MallField shopName;
    MallField shopLogo;
    /// Where the shop is.
    MallField locationStr;
    /// How many products the shop has.
    MallField productNum;
    MallField productName;
    MallField imgUrl;
    MallField price;
    MallField prodNo;
    MallField commoNo;

    /// Reads a whole shop list reply: the province at its top, one shop per element of `obj`.`data`.
    /// Never fails.
    static QKB2CShopCollectModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
