/*
 * Gives the key-value mapping what it needs to fill a MerchantModel: a table of every member's
 * property name, and a rename map for Mid and desc. businessTimes holds one MerchantDetailModel,
 * while businessTimesArr keeps the reply's list as raw JSON.
 */
#include "app/Models/MerchantModel.h"

namespace vomo {

// Keys are property names and values the reply keys read for them; a reply {"id": "7",
// "description": "open late"} gives Mid "7" and desc "open late".
std::map<std::string, std::string> MerchantModel::replacedKeyFromPropertyName() {
    return {{"Mid", "id"}, {"desc", "description"}};
}

const platform::foundation::KeyValueTable<MerchantModel>& MerchantModel::keyValueTable() {
    using M = MerchantModel;
    // Built once as a function-local static; sendPrice is the only number and isLifeService the
    // only Boolean, while the coordinates stay text.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("url", &M::url)
                                  .field("desc", &M::desc)
                                  .field("Mid", &M::Mid)
                                  .field("outletId", &M::outletId)
                                  .field("organId", &M::organId)
                                  .field("outletName", &M::outletName)
                                  .field("telephone", &M::telephone)
                                  .field("xnSettingId", &M::xnSettingId)
                                  .field("fullAddress", &M::fullAddress)
                                  .field("businessLicenseUrl", &M::businessLicenseUrl)
                                  .field("sendPrice", &M::sendPrice)
                                  .field("latitude", &M::latitude)
                                  .field("longitude", &M::longitude)
                                  .field("mobilePhone", &M::mobilePhone)
                                  .field("businessTimes", &M::businessTimes)
                                  .field("businessTimesArr", &M::businessTimesArr)
                                  .field("isLifeService", &M::isLifeService)
                                  .replacedKeys(replacedKeyFromPropertyName());
    return table;
}

}  // namespace vomo
