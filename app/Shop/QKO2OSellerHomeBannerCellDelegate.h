#pragma once

namespace vomo {

class QKO2OSellerHomeBannerCell;

/// Hears a tap on a banner of the shop home's banner row.
class QKO2OSellerHomeBannerCellDelegate {
  public:
    virtual ~QKO2OSellerHomeBannerCellDelegate() = default;
    /// `index` counts the banners from 0.
    virtual void sellerHomeBannerCellBannerClickIndex(unsigned long /*index*/,
                                                      QKO2OSellerHomeBannerCell& /*cell*/) {}
};

}  // namespace vomo
