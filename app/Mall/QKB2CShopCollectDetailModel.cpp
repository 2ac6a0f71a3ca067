/*
 * Builds one product of a shop from a list element by reading five keys. Only the picture goes
 * through the mall picture helper; the rest are kept as sent.
 */
#include "app/Mall/QKB2CShopCollectDetailModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/MallPicture.h"

namespace vomo {

std::shared_ptr<QKB2CShopCollectDetailModel> QKB2CShopCollectDetailModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto product = std::make_shared<QKB2CShopCollectDetailModel>();
    product->productName = MallField::forKey(attributes, "productName");
    product->imgUrl = MallPicture::address(MallField::forKey(attributes, "imgUrl"));
    product->price = MallField::forKey(attributes, "price");
    product->prodNo = MallField::forKey(attributes, "prodNo");
    product->commoNo = MallField::forKey(attributes, "commoNo");
    return product;
}

}  // namespace vomo
