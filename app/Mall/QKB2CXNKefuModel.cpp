/*
 * Reads one customer-service conversation entry from a dictionary. Each text field stays empty
 * when its key gives no text. clearable is read as a boolean. Only the picture path is changed, by
 * passing it through AppConfig::mallImageUrl.
 */
#include "app/Mall/QKB2CXNKefuModel.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CXNKefuModel QKB2CXNKefuModel::initWithAttributes(const nlohmann::json& attributes) {
    using platform::foundation::stringForKey;
    QKB2CXNKefuModel model;
    model.mId = stringForKey(attributes, "id");
    model.title = stringForKey(attributes, "title");
    // The image base is put in front only when a path was read.
    if (auto path = stringForKey(attributes, "imgUrl")) {
        model.imgUrl = AppConfig::mallImageUrl(*path);
    }
    model.type = stringForKey(attributes, "type");
    model.xnSettingId = stringForKey(attributes, "xnSettingId");
    model.clearable = platform::foundation::boolForKey(attributes, "clearable");
    model.createDate = stringForKey(attributes, "createDate");
    return model;
}

}  // namespace vomo
