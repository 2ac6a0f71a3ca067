/*
 * Shows the payment result page: a grouped table of two PayStateCell rows, order number then
 * amount, read from orderNo and price, which the opener sets before the rows are drawn. loadView
 * builds the table and registers the cell; viewDidLoad connects the table and puts the bar button
 * that runs dismissMyVC. dismissMyVC closes the modal through the key window's root screen, posts
 * the refresh notification, then trims the weakly held mNav stack if it still exists.
 */
#include "app/Checkout/PayStateTableVC.h"

#include <vector>

#include "app/Checkout/PayStateCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

PayStateTableVC::PayStateTableVC() {
    setTitle("支付结果");
}

// Clears the table's data source and delegate so the table keeps no pointer to a page that is
// gone.
PayStateTableVC::~PayStateTableVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void PayStateTableVC::loadView() {
    BWCustomViewController::loadView();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    PayStateCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void PayStateTableVC::viewDidLoad() {
    BWCustomViewController::viewDidLoad();
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // The button holds only a weak pointer, so it forms no cycle with the page, and a tap after
    // the page is gone does nothing.
    std::weak_ptr<PayStateTableVC> weakSelf = std::static_pointer_cast<PayStateTableVC>(shared_from_this());
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::initWithTitle(
        "确定", ui::BarButtonItem::Style::Plain, [weakSelf](ui::BarButtonItem&) {
            if (auto self = weakSelf.lock()) {
                self->dismissMyVC();
            }
        }));
}

long PayStateTableVC::numberOfRowsInSection(ui::TableView&, long) {
    return 2;
}

std::shared_ptr<ui::TableViewCell> PayStateTableVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          ui::IndexPath indexPath) {
    auto cell = std::static_pointer_cast<PayStateCell>(
        tableView.dequeueReusableCellWithIdentifier(PayStateCell::kReuseIdentifier, indexPath));
    // Row 0 gets the order number; any other row (only rows 0 and 1 are asked for) gets the price.
    cell->mTitleLbl->setText(indexPath.row == 0 ? "订单编号:" : "订单金额:");
    cell->mDetailLbl->setText(indexPath.row == 0 ? orderNo : price);
    return cell;
}

void PayStateTableVC::dismissMyVC() {
    // Keeps the page alive while the dismissal may drop its last other owner.
    auto keep = shared_from_this();
    if (auto window = ui::Application::sharedApplication().keyWindow()) {
        if (auto root = window->rootViewController()) {
            root->dismissViewControllerAnimated(true);
        }
    }
    foundation::NotificationCenter::defaultCenter().post("PaySuccessNeedsRefresh");
    auto stack = mNav.lock();
    if (!stack) {
        return;
    }
    auto screens = stack->viewControllers();
    foundation::logLine("PayStateTableVC->mNav " + ui::NavigationController::describe(screens));
    // Stacks of fewer than four screens lose their top screen; longer ones lose the third and
    // fourth, e.g. [A,B,C,D,E] becomes [A,B,E].
    if (screens.size() < 4) {
        if (!screens.empty()) {
            screens.pop_back();
        }
    } else {
        screens.erase(screens.begin() + 2, screens.begin() + 4);
    }
    // A one-screen stack empties above and is left untouched.
    if (screens.empty()) {
        return;
    }
    stack->setViewControllers(screens, false);
    // Replaces the stack without animation, then pops with animation to its new top screen.
    stack->popToViewController(screens.back().get(), true);
}

}  // namespace vomo
