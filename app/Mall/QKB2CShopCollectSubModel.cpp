/*
 * Builds one shop from a list element. It reads the shop's identity, location and product count,
 * and passes the logo through the mall picture helper. It then hands each element of its
 * "productList" to the product parser, keeping reply order.
 */
#include "app/Mall/QKB2CShopCollectSubModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/MallPicture.h"
#include "app/Mall/QKB2CShopCollectDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

std::shared_ptr<QKB2CShopCollectSubModel> QKB2CShopCollectSubModel::initWithAttributes(
    const nlohmann::json& attributes) {
    auto shop = std::make_shared<QKB2CShopCollectSubModel>();
    shop->shopId = MallField::forKey(attributes, "shopId");
    shop->shopName = MallField::forKey(attributes, "shopName");
    // Only the logo is rewritten; the other shop values stay as the reply gives them.
    shop->shopLogo = MallPicture::address(MallField::forKey(attributes, "shopLogo"));
    shop->locationStr = MallField::forKey(attributes, "locationStr");
    shop->productNum = MallField::forKey(attributes, "productNum");
    // A missing or non-list "productList" leaves the shop with no products.
    for (const nlohmann::json& element : platform::foundation::arrayForKey(attributes, "productList")) {
        shop->productList.push_back(QKB2CShopCollectDetailModel::initWithAttributes(element));
    }
    return shop;
}

}  // namespace vomo
