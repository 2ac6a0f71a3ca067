/*
 * Implements a dropdown menu: a rounded panel with an upward arrow, whose table lists the cell
 * items and calls an item's callback when its row is picked. Building adds a clear catcher over
 * the navigation controller's view and places the menu inside it. A tap on the catcher, or the
 * start of a pan, closes the menu, and opening it unhides the catcher. The menu sits either on a
 * dark blur or on a plain colour. Gesture closures check a weak token, alive_, so they do nothing
 * once the menu is gone.
 */
#include "app/Common/BWDropdownMenu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Common/BWDropdownMenuCellItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::View;

namespace {

// Pi, for converting the arrow's degrees to radians.
constexpr double kHalfTurn = 3.14159265358979323846;
constexpr const char* kMenuCellIdentifier = "BWDropdownMenuViewCell";

double radians(double degrees) {
    return degrees * kHalfTurn / 180;
}

// Finds the navigation controller of the top screen above the key window's root; null when there
// is no window or no root.
platform::ui::NavigationController* topestNavigation() {
    auto window = platform::ui::Application::sharedApplication().keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    return window->rootViewController()->topestViewController()->navigationController();
}

}  // namespace

std::shared_ptr<BWDropdownMenu> BWDropdownMenu::dropdownMenuViewFrame(
    const Rect& frame, std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items,
    platform::ui::NavigationController* currentNav) {
    auto menu = std::make_shared<BWDropdownMenu>(frame);
    // A navigation controller passed in is used first; otherwise the top screen's is used, and
    // with neither the menu alone holds the catcher.
    menu->build(currentNav != nullptr ? currentNav : topestNavigation());
    menu->setItems(std::move(items));
    // Set directly, not through setSelectedIndex, so creating the menu does not run the close
    // path.
    menu->selectedIndex_ = 0;
    return menu;
}

BWDropdownMenu::BWDropdownMenu(const Rect& frame) : View(frame) {}

BWDropdownMenu::~BWDropdownMenu() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    // Only delegate links that point at this menu are cleared; the catcher itself lives on in the
    // navigation view.
    if (auto catcher = backgroundView_.lock()) {
        for (const auto& recognizer : catcher->gestureRecognizers()) {
            if (recognizer->delegate == this)
                recognizer->delegate = nullptr;
        }
    }
}

void BWDropdownMenu::awakeFromNib() {
    build(topestNavigation());
}

// Made on first use and sized to the menu's frame at that moment; later resizes go through the
// autoresizing mask.
View& BWDropdownMenu::contentView() {
    if (!contentView_) {
        contentView_ = View::create(Rect(0, 0, frame().width(), frame().height()));
        contentView_->setBackgroundColor(Color::clearColor());
        contentView_->autoresizingMask = FlexibleWidth | FlexibleHeight;
    }
    return *contentView_;
}

platform::ui::VisualEffectView& BWDropdownMenu::effectView() {
    if (!effectView_) {
        effectView_ =
            platform::ui::VisualEffectView::create(platform::ui::VisualEffectView::BlurStyle::Dark, bounds());
        effectView_->setAlpha(0.95);
        effectView_->autoresizingMask = FlexibleWidth | FlexibleHeight;
    }
    return *effectView_;
}

void BWDropdownMenu::build(platform::ui::NavigationController* nav) {
    setBackgroundColor(Color::clearColor());
    setClipsToBounds(true);
    userInteractionEnabled = true;

    View& content = contentView();
    // Leaves 15 points above and below: a 200-point-high menu gets a 170-point table starting at y
    // 15.
    tableView_ = TableView::create(Rect(0, 15, frame().width(), frame().height() - 30));
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);
    tableView_->setTableFooterView(View::create(Rect(0, 0, 0, 20)));
    tableView_->separatorStyle = TableView::SeparatorStyle::SingleLine;
    tableView_->separatorColor = cellSeparatorColor;
    tableView_->setBackgroundColor(Color::clearColor());
    tableView_->layer().cornerRadius = 6;
    tableView_->layer().masksToBounds = false;
    tableView_->layer().shouldRasterize = true;
    tableView_->layer().rasterizationScale = platform::ui::Screen::mainScreen().scale();
    content.addSubview(tableView_);
    updateScrolling();

    currentNav_ = nav;
    auto catcher = View::create();
    catcher->setBackgroundColor(Color::clearColor());
    catcher->setAlpha(1);
    catcher->setHidden(true);
    // The closures capture a weak token as well as the menu, so after destruction the token has
    // expired and they skip setIsMenuShow.
    std::weak_ptr<bool> alive = alive_;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    // A tap closes the menu only when it ends; the pan below closes it as soon as it begins.
    tap->addTarget([this, alive](platform::ui::GestureRecognizer& recognizer) {
        if (!alive.expired() && recognizer.state() == platform::ui::GestureRecognizer::State::Ended)
            setIsMenuShow(false);
    });
    tap->delegate = this;
    catcher->addGestureRecognizer(tap);
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
    pan->addTarget([this, alive](platform::ui::GestureRecognizer& recognizer) {
        if (!alive.expired() && recognizer.state() == platform::ui::GestureRecognizer::State::Began)
            setIsMenuShow(false);
    });
    pan->delegate = this;
    catcher->addGestureRecognizer(pan);
    backgroundView_ = catcher;
    if (nav != nullptr) {
        const auto& navView = nav->view();
        catcher->setFrame(navView->frame());
        navView->addSubview(catcher);
        // The menu becomes a subview of the catcher, so hiding the catcher hides the menu too.
        catcher->addSubview(sharedView());
    } else {
        // Without a navigation controller the catcher is kept only by the menu and is never placed
        // in a window.
        ownedCatcher_ = catcher;
    }

    cornerRadius = 5;
    arrowCornerRadius = 10;
    arrowAngle = 80;
    arrowConstant = 10;
    backgroundDrawingColor = Color::blackColor();
    // Runs last, after the table and content exist, to move the content onto the blur.
    setTranslucent(true);
}

void BWDropdownMenu::setItems(std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items) {
    items_ = std::move(items);
    updateScrolling();
    if (tableView_)
        tableView_->reloadData();
}

void BWDropdownMenu::updateScrolling() {
    if (!tableView_)
        return;
    const double fitting = std::floor(frame().height() / rowHeight());
    // A 300-point menu with 44-point rows fits floor(6.8) = 6 rows, so 6 or more items make the
    // table scroll.
    tableView_->scrollEnabled = static_cast<double>(items_.size()) >= fitting;
}

void BWDropdownMenu::setSelectedIndex(unsigned long index) {
    selectedIndex_ = index;
    // Picking an index always closes the menu.
    setIsMenuShow(false);
}

void BWDropdownMenu::setTranslucent(bool translucent) {
    translucent_ = translucent;
    View& content = contentView();
    if (translucent) {
        auto& effect = effectView();
        effect.setFrame(bounds());
        // The blur goes beneath all other subviews, and the content moves into the blur's content
        // view.
        insertSubview(effectView_, 0);
        effect.contentView().addSubview(content.sharedView());
    } else {
        if (effectView_)
            effectView_->removeFromSuperview();
        addSubview(content.sharedView());
    }
    setNeedsLayout();
}

void BWDropdownMenu::setIsMenuShow(bool show) {
    // A call with the current value does nothing, so no second animation starts.
    if (show == isMenuShow_)
        return;
    isMenuShow_ = show;
    constexpr unsigned kCurveLinear = 3u << 16;
    if (show) {
        if (auto catcher = backgroundView_.lock())
            catcher->setHidden(false);
        setHidden(false);
        setAlpha(1);
        // The show animation changes nothing, since the menu is already visible at alpha 1.
        View::animateWithDurationDelayUsingSpringWithDamping(0.35, 0, 0.7, 0.5, kCurveLinear, [] {});
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Hiding fades the menu to alpha 0 over 0.25 s and hides the catcher only when the fade has
    // finished.
    View::animateWithDurationDelayUsingSpringWithDamping(
        0.25, 0, 0.7, 0.5, kCurveLinear, [this] { setAlpha(0); },
        [this, alive](bool) {
            // A menu opened again before the fade ended keeps its catcher.
            if (alive.expired() || isMenuShow_)
                return;
            if (auto catcher = backgroundView_.lock())
                catcher->setHidden(true);
        });
}

// Builds the outline as move, line and arc-to steps. The top edge runs arrowConstant below the
// bounds' top with the arrow rising from it, then the rounded corners follow clockwise from top
// right to top left.
std::vector<BWDropdownMenu::PathElement> BWDropdownMenu::shapePath() const {
    using Kind = PathElement::Kind;
    const Rect r = bounds();
    const double minX = r.minX();
    const double maxX = r.maxX();
    const double minY = r.minY();
    const double maxY = r.maxY();
    const double width = r.width();
    const double rad = cornerRadius;
    const double top = minY + arrowConstant;
    std::vector<PathElement> path;
    auto move = [&](double x, double y) { path.push_back({Kind::MoveTo, {x, y}, {}, 0}); };
    auto line = [&](double x, double y) { path.push_back({Kind::LineTo, {x, y}, {}, 0}); };
    auto arc = [&](Point at, Point to, double radius) { path.push_back({Kind::ArcTo, at, to, radius}); };

    move(minX + rad, top);
    // The arrow, its tip at the arrow position.
    const double t = width * arrowPosition_.x;
    const double half = radians(arrowAngle / 2);
    const double a = arrowConstant;
    const double q = arrowCornerRadius;
    // The arrow's base runs from l to g around the tip t: with arrowAngle 80 and arrowConstant 10,
    // tan 40° ≈ 0.839, so the base reaches about 8.4 points to each side of t.
    const double l = t - std::tan(half) * a;
    const double g = t + std::tan(half) * a;
    // e is how far from each base corner the rounding of radius arrowCornerRadius begins: 10 × tan
    // 25° ≈ 4.66 points with the defaults, and m ≈ 4.66 × sin 40° ≈ 3.0.
    const double e = q * std::tan(radians(45 - arrowAngle / 4));
    const double m = e * std::sin(half);
    // When the arrow's left rounding would run into the panel's corner radius, the edge meets the
    // arrow at a sharp corner instead.
    if (rad > l - e) {
        line(std::max(l, rad), top);
    } else {
        line(l - e, top);
        arc({l, top}, {l + m, top - e * std::cos(half)}, q);
    }
    line(t, minY);
    // The same test on the right: if the rounding would pass the right corner radius, the arrow
    // ends with a sharp corner.
    if (g + e > width - rad) {
        line(std::min(g, width - rad), top);
    } else {
        line(g - m, top - e * std::cos(half));
        arc({g, top}, {g + e, top}, q);
    }

    line(maxX - rad, top);
    arc({maxX, top}, {maxX, top + rad}, rad);
    line(maxX, maxY - rad);
    arc({maxX, maxY}, {maxX - rad, maxY}, rad);
    line(minX + rad, maxY);
    arc({minX, maxY}, {minX, maxY - rad}, rad);
    line(minX, top + rad);
    arc({minX, top}, {minX + rad, top}, rad);
    return path;
}

// An opaque menu only records its fill colour; a translucent one masks the blur with a shape layer
// set to the bounds.
void BWDropdownMenu::draw() {
    if (!translucent_) {
        filledColor_ = backgroundDrawingColor;
        return;
    }
    filledColor_.reset();
    auto mask = std::make_shared<platform::ui::ShapeLayer>();
    mask->pathBounds = bounds();
    effectView().layer().mask = mask;
}

void BWDropdownMenu::layoutSubviews() {
    // The arrow's tip is fixed at 84% of the width on every layout: a 200-point menu puts it at x
    // 168.
    arrowPosition_ = Point{0.84, 0};
    draw();
}

long BWDropdownMenu::numberOfRowsInSection(TableView&, long) {
    return static_cast<long>(items_.size());
}

std::shared_ptr<platform::ui::TableViewCell> BWDropdownMenu::cellForRowAtIndexPath(TableView& tableView,
                                                                                   IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kMenuCellIdentifier);
    if (!cell)
        cell = platform::ui::TableViewCell::create(platform::ui::TableViewCell::Style::Default,
                                                   kMenuCellIdentifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the item list, or a null item, gets an empty title and no image.
    const auto& item = row < items_.size() ? items_[row] : nullptr;
    cell->textLabel().setText(item ? item->title : std::string());
    // An unset font, text colour or cell colour falls back to the 17-point system font, white and
    // white.
    cell->textLabel().font = textFont.value_or(platform::ui::Font::systemFontOfSize(17));
    cell->textLabel().textColor = textColor.value_or(Color::whiteColor());
    cell->imageView().setImage(
        item && !item->iconName.empty() ? platform::ui::Image::imageNamed(item->iconName) : nullptr);
    cell->setBackgroundColor(cellColor.value_or(Color::whiteColor()));
    // A new selected-background view is made each time a cell is filled.
    auto selected = View::create(cell->bounds());
    selected->setBackgroundColor(Color::colorWithWhite(0.15, 0.3));
    cell->selectedBackgroundView = selected;
    return cell;
}

double BWDropdownMenu::heightForRowAtIndexPath(TableView&, IndexPath) {
    return rowHeight();
}

void BWDropdownMenu::willDisplayCell(TableView& tableView, platform::ui::TableViewCell& cell, IndexPath) {
    // Zeroed insets and margins on both cell and table let separators run the full width.
    cell.separatorInset = {};
    cell.layoutMargins = {};
    tableView.separatorInset = {};
    tableView.layoutMargins = {};
}

void BWDropdownMenu::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Holds a reference to the menu until this method returns, so the menu outlives the item
    // callback.
    auto keep = sharedView();
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Closes the menu before the item's callback runs.
    setSelectedIndex(static_cast<unsigned long>(indexPath.row));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < items_.size() && items_[row] && items_[row]->callBack) {
        // A copy of the item's pointer keeps the item alive for the whole callback.
        auto item = items_[row];
        item->callBack(indexPath.row, item->info);
    }
}

bool BWDropdownMenu::shouldReceiveTouch(platform::ui::GestureRecognizer&, View& touchedView) {
    // Touches on a row's content go to the table, so picking a row does not also trigger the
    // catcher's tap.
    return dynamic_cast<platform::ui::TableViewCellContentView*>(&touchedView) == nullptr;
}

}  // namespace vomo
