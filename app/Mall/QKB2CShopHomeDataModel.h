#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/Mall/MallField.h"
#include "app/Mall/QKB2CShopHomeDetailModel.h"

namespace vomo {

class QKB2CHomeFloorDetailModel;

/// A mall shop's home page: the shop's information and pictures, its banners and its goods floors.
class QKB2CShopHomeDataModel {
  public:
    /// One floor cell per element of `obj`.`banner`, in order; each picture after the mall image base.
    std::vector<std::shared_ptr<QKB2CHomeFloorDetailModel>> banners;
    /// The picture address of each banner that has one, in the same order (shorter than `banners` when a
    /// banner has none).
    std::vector<std::string> bannersURLarray;
    std::vector<QKB2CShopHomeDetailModel> floors;
    /// `obj`.`shopInfo`, whole.
    MallField shopInfoDic;
    MallField shopId;
    /// After the mall image base, unless a whole address.
    MallField shopLogo;
    /// `backgroup`, after the mall image base unless a whole address.
    MallField background;
    /// The address of the shop's business licence picture, as given.
    MallField businessLicenseUrl;
    /// The shop's customer-service chat setting.
    MallField xnSettingId;

    /// Reads a whole shop home reply (the envelope holding `obj`). Never fails.
    static QKB2CShopHomeDataModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
