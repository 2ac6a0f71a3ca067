#pragma once

namespace vomo {

/// What the goods web page (`GoodsTuwenDetailVC::pushFromWhere`) shows; any other value shows nothing.
enum WebDetailSource : long {
    /// A page at an address, titled by its opener and then by the page itself: the home page's and the
    /// life-service channel's web items, a shop's licence from the shop information page.
    WebDetailAddress = 0,
    /// A goods item's image-text HTML, under the goods detail's cart bar.
    WebDetailGoodsHtml = 1,
    /// A shop's business licence, opened from the shop home.
    WebDetailShopLicence = 2,
};

}  // namespace vomo
