/*
 * Shows a small pop-up menu of icon-and-title rows over a dimmed backdrop and reports a picked row
 * through `clickBlock`. `initWithItems` fills the rows, and `show` presents the menu over the
 * weakly held `showListViewControl`. `viewDidLoad` then builds a panel sized to the item count,
 * holding a stretched background picture and a table for which this controller is data source and
 * delegate. A tap on the backdrop closes the menu with a shrink toward the top right; a tap on a
 * row closes it without the shrink and then calls `clickBlock`.
 */
#include "app/Common/ZeroSelectListViewController.h"

#include <cstdlib>
#include <utility>

#include "app/Common/ZeroSelectListCell.h"
#include "app/Common/ZeroSelectListItem.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::View;

namespace {

constexpr double kRowHeight = 40;

}  // namespace

std::shared_ptr<ZeroSelectListViewController> ZeroSelectListViewController::initWithItems(
    std::vector<std::shared_ptr<ZeroSelectListItem>> items) {
    auto controller = std::make_shared<ZeroSelectListViewController>();
    controller->items = std::move(items);
    // The same value as the member's default, so a caller that never sets it gets a quarter-black
    // backdrop.
    controller->alphaComponent = 0.25;
    return controller;
}

// The table and the backdrop tap hold raw pointers to this controller, so both are cleared here
// before they can outlive it.
ZeroSelectListViewController::~ZeroSelectListViewController() {
    if (selectListTableView) {
        selectListTableView->setDataSource(nullptr);
        selectListTableView->setDelegate(nullptr);
    }
    // Checked first so that tearing the controller down does not load a view just to walk its
    // recognizers.
    if (isViewLoaded()) {
        for (const auto& recognizer : view()->gestureRecognizers()) {
            if (recognizer->delegate == this)
                recognizer->delegate = nullptr;
        }
    }
}

void ZeroSelectListViewController::viewDidLoad() {
    View& root = *view();
    root.setBackgroundColor(Color::blackColor().colorWithAlphaComponent(alphaComponent));

    // Each row is 40 points high, plus 5 for the top inset of the table; for example, three items
    // give a panel 125 high.
    const double height = kRowHeight * static_cast<double>(items.size()) + 5;
    // The panel is 130 wide with its right edge 10 points from the screen's right edge, and its
    // top is 64 points down.
    selectListView = View::create(Rect(root.frame().width() - 140, 64, 130, height));
    root.addSubview(selectListView);
    const Rect panel = selectListView->bounds();

    auto background = platform::ui::ImageView::create(Rect(0, 0, panel.width(), panel.height()));
    // The picture stretches between these caps; the arrow sits in the top right cap.
    background->setImage(
        platform::ui::Image::imageNamed("activity_add_bg")->resizableImageWithCapInsets({25, 10, 10, 22}));
    selectListView->addSubview(background);

    // The table starts 5 points down inside the panel but keeps the panel's full height, and
    // scrolling is turned off because every row already fits.
    selectListTableView =
        TableView::create(Rect(0, 5, panel.width(), panel.height()), TableView::Style::Plain);
    selectListTableView->setDelegate(this);
    selectListTableView->setDataSource(this);
    selectListTableView->scrollEnabled = false;
    selectListTableView->setBackgroundColor(Color::clearColor());
    selectListTableView->separatorInset = {};
    selectListTableView->layoutMargins = {};
    selectListView->addSubview(selectListTableView);

    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    // The recognizer lives on the root view, which this controller owns, so it captures only a
    // weak reference to avoid a cycle.
    std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
    tap->addTarget([weak](platform::ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZeroSelectListViewController>(weak.lock()))
            self->dismiss();
    });
    tap->delegate = this;
    root.addGestureRecognizer(tap);
}

// One section, one row per item, null items included.
long ZeroSelectListViewController::numberOfRowsInSection(TableView&, long) {
    return static_cast<long>(items.size());
}

std::shared_ptr<platform::ui::TableViewCell> ZeroSelectListViewController::cellForRowAtIndexPath(
    TableView& tableView, IndexPath indexPath) {
    static const std::string kIdentifier = "cellId";
    auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) {
        cell = std::make_shared<ZeroSelectListCell>(kIdentifier);
        cell->setBackgroundColor(Color::clearColor());
    }
    // A row past the end, or a null item, leaves the cell's earlier icon and title in place.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < items.size() && items[row]) {
        cell->imageView().setImage(items[row]->iconImage);
        cell->textLabel().setText(items[row]->title);
    }
    // Colour and font are set on every call, so a reused cell gets them as well as a new one.
    cell->textLabel().textColor = Color::whiteColor();
    cell->textLabel().font = platform::ui::Font::systemFontOfSize(15);
    return cell;
}

// Zero insets and margins here and on the table let separators run the full width of the row.
void ZeroSelectListViewController::willDisplayCell(TableView&, platform::ui::TableViewCell& cell, IndexPath) {
    cell.separatorInset = {};
    cell.layoutMargins = {};
}

void ZeroSelectListViewController::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Dismissing may drop the presenter's hold on this controller, so a strong reference keeps it
    // alive until `clickBlock` has run.
    auto keep = shared_from_this();
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Passing false skips the shrink, but the system dismissal is still animated.
    dismissWithAnimate(false);
    if (clickBlock)
        clickBlock(indexPath.row);
}

bool ZeroSelectListViewController::shouldReceiveTouch(platform::ui::GestureRecognizer&, View& touchedView) {
    // Touches inside the panel are refused by the backdrop tap, so they reach the table and a row
    // tap selects instead of closing.
    return !(selectListView && touchedView.isDescendantOfView(selectListView.get()));
}

// If the presenting screen is gone, nothing is presented.
void ZeroSelectListViewController::show() {
    auto presenter = showListViewControl.lock();
    if (!presenter)
        return;
    // `atoi` reads only the leading number, so "8.1" gives 8, and a version without a leading
    // digit gives 0 and takes the older branch.
    const int major = std::atoi(platform::foundation::Device::current().systemVersion.c_str());
    if (major >= 8) {
        modalPresentationStyle = ModalPresentationStyle::Custom;
        modalTransitionStyle = ModalTransitionStyle::CrossDissolve;
    } else {
        // Walks up to the outermost parent, because the current-context style is set on that
        // parent rather than on the presenter.
        ViewController* top = presenter.get();
        while (top->parentViewController() != nullptr)
            top = top->parentViewController();
        top->modalPresentationStyle = ModalPresentationStyle::CurrentContext;
        modalTransitionStyle = ModalTransitionStyle::CrossDissolve;
    }
    presenter->presentViewController(std::static_pointer_cast<ViewController>(shared_from_this()), true);
}

void ZeroSelectListViewController::dismiss() {
    dismissWithAnimate(true);
}

void ZeroSelectListViewController::dismissWithAnimate(bool animate) {
    // Without a panel there is nothing to shrink, so this goes straight to the system dismissal.
    if (!animate || !selectListView) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The anchor (0.9, 0) sits near the panel's top right, where the background's arrow is, so the
    // shrink collapses toward the arrow.
    setAnchorPoint(Point{0.9, 0}, *selectListView);
    auto panel = selectListView;
    std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
    // Shrinks the panel to 1% over 0.3 seconds, then dismisses if the controller still exists.
    View::animateWithDuration(
        0.3, [panel] { panel->setTransform(platform::ui::AffineTransform::makeScale(0.01, 0.01)); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->dismissViewControllerAnimated(true);
        });
}

// Setting the anchor moves the frame, so the centre is shifted by the opposite amount. For
// example, if the anchor's x goes from 0.5 to 0.9 on the 130-point panel, the origin moves 52
// points left and the centre is moved 52 right.
void ZeroSelectListViewController::setAnchorPoint(Point anchorPoint, View& view) {
    const Point before = view.frame().origin;
    view.layer().anchorPoint = anchorPoint;
    const Point after = view.frame().origin;
    const Point centre = view.center();
    view.setCenter(Point{centre.x - (after.x - before.x), centre.y - (after.y - before.y)});
}

}  // namespace vomo
