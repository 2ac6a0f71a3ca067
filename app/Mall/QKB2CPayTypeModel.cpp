#include "app/Mall/QKB2CPayTypeModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

QKB2CPayTypeModel QKB2CPayTypeModel::initWithAttributes(const nlohmann::json& attributes) {
    // The pay-channel entries share their keys with the address entries of the same back end: the pay type
    // comes as "address" and the consignee type as "addressNo", and the sample back end answers so.
    QKB2CPayTypeModel payType;
    payType.payType = MallField::forKey(attributes, "address");
    payType.consignerType = MallField::forKey(attributes, "addressNo");
    return payType;
}

std::string QKB2CPayTypeModel::description() const {
    return "<QKB2CPayTypeModel payType=" + payType.description() +
           " consignerType=" + consignerType.description() + ">";
}

}  // namespace vomo
