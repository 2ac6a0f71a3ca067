/*
 * Registers the coupon card's nib, four promotion controllers and four push segues with the
 * "First" storyboard, each with a factory that makes a fresh controller. The segue names must
 * match those passed to performSegueWithIdentifier and tested in prepareForSegue.
 */
#include "app/Promotion/PromotionScreens.h"

#include <memory>

#include "app/Promotion/IndexSeckillVC.h"
#include "app/Promotion/NearbyShopActivityVC.h"
#include "app/Promotion/O2ONearbyCouponsAlertView.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"
#include "app/Promotion/O2ONearbyCouponsVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

void PromotionScreens::registerInterfaceFiles() {
    O2ONearbyCouponsAlertView::registerNib();
    using platform::ui::Storyboard;
    auto first = Storyboard::registerStoryboard("First");
    first->registerViewController("IndexSeckillVC",
                                  [](Storyboard&) { return std::make_shared<IndexSeckillVC>(); });
    first->registerViewController("NearbyShopActivityVC",
                                  [](Storyboard&) { return std::make_shared<NearbyShopActivityVC>(); });
    first->registerViewController("O2ONearbyCouponsVC",
                                  [](Storyboard&) { return std::make_shared<O2ONearbyCouponsVC>(); });
    first->registerViewController("O2ONearbyCouponsMerchantsVC", [](Storyboard&) {
        return std::make_shared<O2ONearbyCouponsMerchantsVC>();
    });
    // The last argument names the controller the segue starts from.
    first->registerSegue(
        "pushtoo2ocouponsmerchantslist", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<O2ONearbyCouponsMerchantsVC>(); }, "O2ONearbyCouponsVC");
    first->registerSegue(
        "pushtoo2omerchantshomefromnearbycouponsvc", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SellerHome>(); }, "O2ONearbyCouponsVC");
    first->registerSegue(
        "pushtoo2omerchantshomefrommerchantslist", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SellerHome>(); }, "O2ONearbyCouponsMerchantsVC");
    // Unlike the others, this destination is looked up by its identifier in the storyboard when
    // the segue runs.
    first->registerSegue(
        "pushtoShopGoodsVC", Storyboard::SegueKind::Push,
        [](Storyboard& file) { return file.instantiateViewControllerWithIdentifier("NearbyShopGoodsVC"); },
        "NearbyShopActivityVC");
}

}  // namespace vomo
