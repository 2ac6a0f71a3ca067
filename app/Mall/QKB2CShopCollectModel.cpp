/*
 * Reads a shop-list reply. The province fields come from the top level, and each element of the
 * "data" list inside "obj" becomes a shop record through the shop parser.
 */
#include "app/Mall/QKB2CShopCollectModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CShopCollectSubModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

QKB2CShopCollectModel QKB2CShopCollectModel::initWithAttributes(const nlohmann::json& attributes) {
    namespace foundation = platform::foundation;
    QKB2CShopCollectModel list;
    list.provinceCode = MallField::forKey(attributes, "provinceCode");
    list.provinceName = MallField::forKey(attributes, "provinceName");
    // When "obj" holds no "data" list, the loop has nothing to visit and the shop list stays
    // empty.
    const nlohmann::json& obj = foundation::valueForKey(attributes, "obj");
    for (const nlohmann::json& element : foundation::arrayForKey(obj, "data")) {
        list.data.push_back(QKB2CShopCollectSubModel::initWithAttributes(element));
    }
    return list;
}

}  // namespace vomo
