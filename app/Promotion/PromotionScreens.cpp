#include "app/Promotion/PromotionScreens.h"

#include <memory>

#include "app/Promotion/IndexSeckillVC.h"
#include "app/Promotion/NearbyShopActivityVC.h"
#include "app/Promotion/O2ONearbyCouponsAlertView.h"
#include "app/Promotion/O2ONearbyCouponsVC.h"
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
    first->registerSegue(
        "pushtoShopGoodsVC", Storyboard::SegueKind::Push,
        [](Storyboard& file) { return file.instantiateViewControllerWithIdentifier("NearbyShopGoodsVC"); },
        "NearbyShopActivityVC");
}

}  // namespace vomo
