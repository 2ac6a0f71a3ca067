/*
 * Reads one product of a commodity: its number, and one value record per element of its spec
 * array. Each record's matchSet is left for the detail record to fill.
 */
#include "app/Mall/QKB2CGoodsOptionModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CGoodsOptionDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

std::shared_ptr<QKB2CGoodsSpecModel> QKB2CGoodsSpecModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto product = std::make_shared<QKB2CGoodsSpecModel>();
    product->prodNo = MallField::forKey(attributes, "prodNo");
    for (const nlohmann::json& value : platform::foundation::arrayForKey(attributes, "spec")) {
        product->specs.push_back(QKB2CGoodsSpecDetailModel::initWithAttributes(value));
    }
    return product;
}

}  // namespace vomo
