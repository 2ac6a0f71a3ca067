/*
 * Holds the mall's picture base path and app version. It reads them from a reply dictionary and
 * writes and reads them through the keyed archive, using its own keys.
 */
#include "app/Mall/QKB2CRemoteServerSettingModel.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

QKB2CRemoteServerSettingModel QKB2CRemoteServerSettingModel::initWithAttributes(
    const nlohmann::json& attributes) {
    QKB2CRemoteServerSettingModel model;
    // Kept as an optional string, so the description can print "(null)" when nothing was read.
    model.imgPath = foundation::stringForKey(attributes, "CommodityImgPath");
    model.appVersion = foundation::valueForKey(attributes, "Appversion");
    return model;
}

std::string QKB2CRemoteServerSettingModel::description() const {
    return "<QKB2CRemoteServerSettingModel imgPath=" + imgPath.value_or("(null)") +
           " appVersion=" + foundation::description(appVersion) + ">";
}

void QKB2CRemoteServerSettingModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    // The archive key "ImgPath" differs from the reply key "CommodityImgPath"; initWithCoder must
    // read back under the same keys written here.
    coder.encodeString(imgPath, "ImgPath");
    coder.encodeObject(appVersion, "Appversion");
}

void QKB2CRemoteServerSettingModel::initWithCoder(const foundation::KeyedUnarchiver& coder) {
    imgPath = coder.decodeString("ImgPath");
    appVersion = coder.decodeObject("Appversion");
}

}  // namespace vomo
