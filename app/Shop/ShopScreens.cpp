/*
 * Registers, by identifier, the factories that the interface files "First" and "Second" use to
 * make shop and goods controllers, and the segues between them. Every factory ignores its
 * Storyboard argument and makes a new controller on each call. Some segue identifiers are
 * registered more than once, with different trailing names or with none.
 */
#include "app/Shop/ShopScreens.h"

#include <memory>

#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OSellerHomeInfoVC.h"
#include "app/Shop/QKO2OShopCollectVC.h"
#include "app/Shop/QKO2OShopCollectionMasterVC.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void ShopScreens::registerInterfaceFiles() {
    auto first = Storyboard::registerStoryboard("First");
    first->registerViewController("GoodsDetail", [](Storyboard&) { return std::make_shared<GoodsDetail>(); });
    first->registerViewController("SellerHome", [](Storyboard&) { return std::make_shared<SellerHome>(); });
    first->registerViewController("SellerGoodsListVC",
                                  [](Storyboard&) { return std::make_shared<SellerGoodsListVC>(); });
    first->registerViewController("GoodsTuwenDetailVC",
                                  [](Storyboard&) { return std::make_shared<GoodsTuwenDetailVC>(); });
    first->registerViewController("NearbyShopGoodsVC",
                                  [](Storyboard&) { return std::make_shared<NearbyShopGoodsVC>(); });
    // Registered with no trailing name, unlike the two segues after it, which name "SellerHome".
    first->registerSegue("pushtosellerhome", Storyboard::SegueKind::Push,
                         [](Storyboard&) { return std::make_shared<SellerHome>(); });
    first->registerSegue(
        "pushtosellergoodslist", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SellerGoodsListVC>(); }, "SellerHome");
    first->registerSegue(
        "pushtotuwendetail", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<GoodsTuwenDetailVC>(); }, "SellerHome");

    // One factory is shared by the two goods detail segues, from the seller home and from the
    // seller goods list, as their identifiers name.
    const Storyboard::Factory goodsDetail = [](Storyboard&) { return std::make_shared<GoodsDetail>(); };
    first->registerSegue("pushtogoodsdetailfromsellerhome", Storyboard::SegueKind::Push, goodsDetail);
    first->registerSegue("pushtogoodsdetailfromsellergoodslist", Storyboard::SegueKind::Push, goodsDetail);
    first->registerSegue("pushtosellergoodslist", Storyboard::SegueKind::Push,
                         [](Storyboard&) { return std::make_shared<SellerGoodsListVC>(); });
    // "pushtotuwendetail" is registered again here with "GoodsDetail", beside its "SellerHome"
    // registration above.
    first->registerSegue(
        "pushtotuwendetail", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<GoodsTuwenDetailVC>(); }, "GoodsDetail");
    first->registerSegue(
        "poptosellerhomefromgoodsdetail", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SellerHome>(); }, "GoodsDetail");
    first->registerSegue(
        "pushtoShopGoodsVC", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<NearbyShopGoodsVC>(); }, "GoodsDetail");

    // "Second" holds the shop information page and the shop collection master page.
    auto second = Storyboard::registerStoryboard("Second");
    second->registerViewController("QKO2OSellerHomeInfoVC",
                                   [](Storyboard&) { return std::make_shared<QKO2OSellerHomeInfoVC>(); });
    second->registerViewController("QKO2OShopCollectionMasterVC", [](Storyboard&) {
        return std::make_shared<QKO2OShopCollectionMasterVC>();
    });
    // The collection's page view makes its category pages by class name.
    platform::ui::ClassRegistry::registerClass<QKO2OShopCollectVC>(
        QKO2OShopCollectionMasterVC::kPageClassName,
        [](platform::ui::ViewController& page, const std::string& value) {
            static_cast<QKO2OShopCollectVC&>(page).parameter = value;
        });
}

}  // namespace vomo
