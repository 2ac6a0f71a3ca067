/*
 * Reads one area entry's "name" and "tNo" into addrName and serialNum, and archives those two
 * under "AddrName" and "SerialNum". The archive keys differ from the reply keys, so
 * encodeWithCoder and initWithCoder must keep using the same pair.
 */
#include "app/Mall/QKB2CAddrModel.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {

// areaType is accepted and ignored, so all three levels read identically.
QKB2CAddrModel QKB2CAddrModel::initWithAttributes(const nlohmann::json& attributes, int /*areaType*/) {
    QKB2CAddrModel area;
    area.addrName = MallField::forKey(attributes, "name");
    area.serialNum = MallField::forKey(attributes, "tNo");
    return area;
}

std::string QKB2CAddrModel::description() const {
    return "<QKB2CAddrModel addrName=" + addrName.description() + " serialNum=" + serialNum.description() +
           ">";
}

void QKB2CAddrModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    coder.encodeObject(addrName.value(), "AddrName");
    coder.encodeObject(serialNum.value(), "SerialNum");
}

void QKB2CAddrModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    addrName = MallField(coder.decodeObject("AddrName"));
    serialNum = MallField(coder.decodeObject("SerialNum"));
}

}  // namespace vomo
