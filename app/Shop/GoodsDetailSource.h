#pragma once

namespace vomo {

/// Which screen opened the goods detail (`GoodsDetail::pushFromWhere`); it decides where the detail's cart
/// and enter-shop buttons lead.
enum GoodsDetailSource : long {
    /// The shop home.
    GoodsDetailFromSellerHome = 0,
    /// A cart row.
    GoodsDetailFromShoppingCart = 1,
    /// The shop goods list in a shop mode (all goods, keyword, category).
    GoodsDetailFromSellerGoodsList = 2,
    /// The order confirmation, the order detail and the category collection page.
    GoodsDetailFromOrder = 3,
    /// The home side: home page, channels, promotion, flash sales, limited purchases, nearby search.
    GoodsDetailFromHome = 4,
};

}  // namespace vomo
