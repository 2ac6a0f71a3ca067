/*
 * Makes the order screens reachable by name in the "Fourth" interface file. Each view controller
 * is registered under the identifier used to instantiate it, and each segue under the identifier
 * given to performSegueWithIdentifier, with a factory that builds a new controller each time the
 * segue runs. It also registers the nibs of two reusable views the screens use.
 */
#include "app/Order/OrderScreens.h"

#include <memory>

#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/BottomBarView.h"
#include "app/Order/MyOrdersVC.h"
#include "app/Order/MyPickerView1.h"
#include "app/Order/OrderDetail.h"
#include "app/Order/RefundDetailVC.h"
#include "app/Order/RefundListVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void OrderScreens::registerInterfaceFiles() {
    auto fourth = Storyboard::registerStoryboard("Fourth");
    fourth->registerViewController("MyOrdersVC", [](Storyboard&) { return std::make_shared<MyOrdersVC>(); });
    fourth->registerViewController("OrderDetail",
                                   [](Storyboard&) { return std::make_shared<OrderDetail>(); });
    // The last argument names a screen: "pushtorefunddetail" below names RefundListVC, the list
    // RefundDetailVC is pushed from, while "pushtoapplyrefund" passes no name.
    fourth->registerSegue(
        "pushtomyorder", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<MyOrdersVC>(); }, "MyMelaVC");
    fourth->registerViewController("RefundListVC",
                                   [](Storyboard&) { return std::make_shared<RefundListVC>(); });
    fourth->registerViewController("RefundDetailVC",
                                   [](Storyboard&) { return std::make_shared<RefundDetailVC>(); });
    fourth->registerSegue(
        "pushtorefundlist", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<RefundListVC>(); }, "MyMelaVC");
    fourth->registerSegue(
        "pushtorefunddetail", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<RefundDetailVC>(); }, "RefundListVC");
    // The order detail and the after-sales detail both open the refund form.
    fourth->registerSegue("pushtoapplyrefund", Storyboard::SegueKind::Push,
                          [](Storyboard&) { return std::make_shared<ApplyforRefundVC>(); });
    BottomBarView::registerNib();
    MyPickerView1::registerNib();
}

}  // namespace vomo
