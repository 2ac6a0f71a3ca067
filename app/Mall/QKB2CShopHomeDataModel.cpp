/*
 * Reads a shop home reply into one value model. From obj.shopInfo it keeps the whole dictionary
 * and pulls out the shop id, the licence address and the chat setting. It also reads the logo and
 * the background picture, passing each through MallPicture::address. It then builds one floor cell
 * per element of obj.banner and one floor model per element of obj.floors, both in reply order.
 * Banner addresses are collected on the side, into a plain text list.
 */
#include "app/Mall/QKB2CShopHomeDataModel.h"

#include <nlohmann/json.hpp>

#include "app/Mall/MallPicture.h"
#include "app/Mall/QKB2CHomeFloorDetailModel.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace foundation = platform::foundation;

QKB2CShopHomeDataModel QKB2CShopHomeDataModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CShopHomeDataModel home;
    const nlohmann::json& obj = foundation::valueForKey(attributes, "obj");
    const nlohmann::json& shopInfo = foundation::valueForKey(obj, "shopInfo");
    // The whole dictionary is kept alongside the single fields read from it below.
    home.shopInfoDic = MallField(shopInfo);
    // The reply key is spelled backgroup, and it is matched as written.
    home.background = MallPicture::address(MallField::forKey(shopInfo, "backgroup"));
    home.shopLogo = MallPicture::address(MallField::forKey(shopInfo, "shopLogo"));
    home.shopId = MallField::forKey(shopInfo, "shopId");
    home.businessLicenseUrl = MallField::forKey(shopInfo, "businessLicenseUrl");
    home.xnSettingId = MallField::forKey(shopInfo, "xnSettingId");

    for (const nlohmann::json& element : foundation::arrayForKey(obj, "banner")) {
        auto cell = QKB2CHomeFloorDetailModel::initWithAttributes(element);
        // The cell has put the base in front already; a whole address is left alone, so it stays single.
        cell->imgUrl = MallPicture::address(cell->imgUrl);
        // Only a banner whose address has text adds to bannersURLarray. An index into that list
        // can therefore differ from the same banner's index in banners.
        if (auto address = cell->imgUrl.text()) {
            home.bannersURLarray.push_back(*address);
        }
        home.banners.push_back(std::move(cell));
    }
    for (const nlohmann::json& element : foundation::arrayForKey(obj, "floors")) {
        home.floors.push_back(QKB2CShopHomeDetailModel::initWithAttributes(element));
    }
    return home;
}

}  // namespace vomo
