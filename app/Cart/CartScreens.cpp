#include "app/Cart/CartScreens.h"

#include <memory>

#include "app/Cart/CommitOrderState.h"
#include "app/Cart/CouponsForOrder.h"
#include "app/Cart/OrderConfirm.h"
#include "app/Cart/PayStateTableVC.h"
#include "app/Cart/SelectPayTypeTableVC.h"
#include "app/Cart/SelectPaymentAndDistribution.h"
#include "app/Cart/ShoppingCart.h"
#include "app/Common/BWCustomNavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void CartScreens::registerInterfaceFiles() {
    auto third = Storyboard::registerStoryboard("Third");
    third->setInitialViewController([](Storyboard&) {
        auto navigation = std::make_shared<BWCustomNavigationController>(std::make_shared<ShoppingCart>());
        navigation->tabBarItem().title = "购物车";
        return navigation;
    });
    third->registerViewController("OrderConfirm",
                                  [](Storyboard&) { return std::make_shared<OrderConfirm>(); });
    third->registerSegue(
        "pushtosettleaccount", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<OrderConfirm>(); }, "ShoppingCart");
    third->registerViewController("SelectPayTypeTableVC",
                                  [](Storyboard&) { return std::make_shared<SelectPayTypeTableVC>(); });
    third->registerSegue(
        "pushtoselectpaymentanddistribution", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SelectPaymentAndDistribution>(); }, "OrderConfirm");
    third->registerSegue(
        "pushtocommitorderstate", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<CommitOrderState>(); }, "OrderConfirm");
    third->registerSegue(
        "pushtoselectonlinepaytype", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<SelectPayTypeTableVC>(); }, "CommitOrderState");
    third->registerSegue(
        "modalpaystate", Storyboard::SegueKind::ModalInNavigation,
        [](Storyboard&) { return std::make_shared<PayStateTableVC>(); }, "SelectPayTypeTableVC");
    Storyboard::registerStoryboard("Fourth")->registerViewController(
        "CouponsForOrder", [](Storyboard&) { return std::make_shared<CouponsForOrder>(); });
}

}  // namespace vomo
