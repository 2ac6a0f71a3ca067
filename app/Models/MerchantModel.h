#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Models/MerchantDetailModel.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// A shop, usually the "outletInfo" object of a reply. Every field is filled from the reply key of its own
/// name, except `Mid` (reply key "id") and `desc` (reply key "description").
class MerchantModel {
  public:
    using Text = std::optional<std::string>;

    Text url;
    Text desc;
    Text Mid;
    Text outletId;
    Text organId;
    Text outletName;
    Text telephone;
    Text xnSettingId;
    Text fullAddress;
    Text businessLicenseUrl;
    /// The order amount from which delivery is free.
    std::optional<double> sendPrice;
    /// The shop's coordinates, as text.
    Text latitude;
    Text longitude;
    Text mobilePhone;
    /// One opening period, built from the nested reply object.
    std::optional<MerchantDetailModel> businessTimes;
    /// All opening periods, the reply's list of dictionaries ("timeStart", "timeOver") as it is.
    nlohmann::json businessTimesArr;
    bool isLifeService = false;

    /// The reply keys that fill fields of another name: `Mid` from "id", `desc` from "description".
    static std::map<std::string, std::string> replacedKeyFromPropertyName();
    static const platform::foundation::KeyValueTable<MerchantModel>& keyValueTable();
};

}  // namespace vomo
