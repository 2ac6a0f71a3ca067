/*
 * Registers, by name, the factories the checkout flow's interface files use to build their screens
 * and segues. Each segue is bound to the screen it leaves from. The flow goes from the cart to
 * OrderConfirm, on to either the payment and delivery picker or CommitOrderState, then to
 * SelectPayTypeTableVC, and last to PayStateTableVC.
 */
#include "app/Checkout/CheckoutScreens.h"

#include <memory>

#include "app/Checkout/CommitOrderState.h"
#include "app/Checkout/CouponsForOrder.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Checkout/PayStateTableVC.h"
#include "app/Checkout/SelectPayTypeTableVC.h"
#include "app/Checkout/SelectPaymentAndDistribution.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void CheckoutScreens::registerInterfaceFiles() {
    auto third = Storyboard::registerStoryboard("Third");
    third->registerViewController("OrderConfirm",
                                  [](Storyboard&) { return std::make_shared<OrderConfirm>(); });
    // The confirmation is registered both as a named screen and as the target of the cart's segue,
    // so either path builds a new OrderConfirm.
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
    // The payment result is shown modally inside a navigation stack of its own instead of being
    // pushed.
    third->registerSegue(
        "modalpaystate", Storyboard::SegueKind::ModalInNavigation,
        [](Storyboard&) { return std::make_shared<PayStateTableVC>(); }, "SelectPayTypeTableVC");
    // The coupon picker is registered in a separate file, by name only, with no segue leading to
    // it.
    Storyboard::registerStoryboard("Fourth")->registerViewController(
        "CouponsForOrder", [](Storyboard&) { return std::make_shared<CouponsForOrder>(); });
}

}  // namespace vomo
