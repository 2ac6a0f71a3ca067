#include "app/Order/OrderScreens.h"

#include <memory>

#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/BottomBarView.h"
#include "app/Order/MyOrdersVC.h"
#include "app/Order/MyPickerView1.h"
#include "app/Order/OrderDetail.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

void OrderScreens::registerInterfaceFiles() {
    auto fourth = Storyboard::registerStoryboard("Fourth");
    fourth->registerViewController("MyOrdersVC", [](Storyboard&) { return std::make_shared<MyOrdersVC>(); });
    fourth->registerViewController("OrderDetail",
                                   [](Storyboard&) { return std::make_shared<OrderDetail>(); });
    fourth->registerSegue(
        "pushtomyorder", Storyboard::SegueKind::Push,
        [](Storyboard&) { return std::make_shared<MyOrdersVC>(); }, "MyMelaVC");
    // The order detail and the after-sales detail both open the refund form.
    fourth->registerSegue("pushtoapplyrefund", Storyboard::SegueKind::Push,
                          [](Storyboard&) { return std::make_shared<ApplyforRefundVC>(); });
    BottomBarView::registerNib();
    MyPickerView1::registerNib();
}

}  // namespace vomo
