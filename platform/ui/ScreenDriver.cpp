/*
 * Drives the key window as a finger would: it finds views, taps, scrolls, types, goes back and
 * dumps the screen as text. Searches and the dump lay the window out, then walk its subviews
 * depth-first, dropping any branch that is hidden or has alpha at or below 0.01, so list order is
 * screen order. Most acting methods refuse while AlertView::frontAlert() is set or the target is
 * off screen. They then hand the gesture to the view's own entry point, such as Control::tap,
 * tapRowAtIndexPath, drag or simulateTap.
 */
#include "platform/ui/ScreenDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Pre-order walk: a view is pushed before its subviews, so later entries sit in front. A hidden or
// near-transparent view drops out with everything inside it.
void collect(View& view, const ScreenDriver::Predicate& predicate, std::vector<View*>& out) {
    if (view.isHidden() || view.alpha() <= 0.01)
        return;
    if (predicate(view))
        out.push_back(&view);
    for (auto& sub : view.subviews())
        collect(*sub, predicate, out);
}

/// Whether some of `view` lies within each view around it, up to the window, as if every one of them
/// clipped what it holds.
bool withinEveryAncestor(const View& view) {
    // Intersects the view's window rectangle with each ancestor's bounds in turn; an empty or
    // edge-only overlap means nothing shows. E.g. a view at y 700, 100 high, in a window 667 high:
    // top = 700, bottom = min(800, 667) = 667, so the answer is false.
    Rect shown = view.convertRectToView(view.bounds(), nullptr);
    for (const View* around = view.superview(); around != nullptr; around = around->superview()) {
        const Rect bounds = around->convertRectToView(around->bounds(), nullptr);
        const double left = std::max(shown.minX(), bounds.minX());
        const double top = std::max(shown.minY(), bounds.minY());
        const double right = std::min(shown.maxX(), bounds.maxX());
        const double bottom = std::min(shown.maxY(), bounds.maxY());
        if (right <= left || bottom <= top)
            return false;
        shown = Rect(left, top, right - left, bottom - top);
    }
    return true;
}

// A null view, one outside the key window's tree, or one View::isVisible rejects counts as off
// screen.
bool onScreen(const View* view) {
    auto window = ScreenDriver::window();
    return view != nullptr && window && view->isDescendantOfView(window.get()) && view->isVisible();
}

void dumpTree(const View& view, int depth, std::string& out);

void dumpLine(int depth, const std::string& text, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += text;
    out += "\n";
}

void dumpTable(const TableView& table, int depth, std::string& out) {
    // Views the table listing already wrote, so the closing pass over raw subviews skips them.
    std::set<const View*> listed;
    auto list = [&](const std::shared_ptr<View>& v, int d) {
        if (!v)
            return;
        listed.insert(v.get());
        dumpTree(*v, d, out);
    };
    list(table.tableHeaderView(), depth);
    // Only the rows in view are built, and only they are listed, with the sections around them.
    std::map<long, std::vector<long>> built;
    for (const IndexPath& p : table.indexPathsForVisibleRows())
        built[p.section].push_back(p.row);
    // A band reaching half the table's height above and below its bounds: y 300 and height 400
    // give 100 to 900. A section with no built rows is still headed, with its titles and views,
    // when it reaches into this band.
    const Rect b = table.bounds();
    const Rect around(b.x(), b.y() - b.height() / 2, b.width(), b.height() * 2);
    for (long section = 0; section < table.numberOfSections(); ++section) {
        const auto rows = built.find(section);
        const Rect sec = table.rectForSection(section);
        // Skipped only with no built rows and lying wholly outside the band.
        if (rows == built.end() && (sec.maxY() < around.minY() || sec.minY() > around.maxY()))
            continue;
        std::string head = "section " + std::to_string(section);
        if (auto title = table.headerTitle(section); title && !title->empty())
            head += " \"" + *title + "\"";
        dumpLine(depth, head, out);
        list(table.headerView(section), depth + 1);
        for (long row : rows == built.end() ? std::vector<long>{} : rows->second) {
            IndexPath p{section, row};
            auto cell = table.cellForRowAtIndexPath(p);
            if (!cell)
                continue;
            listed.insert(cell.get());
            if (cell->isHidden() || cell->alpha() <= 0.01)
                continue;
            // Written to its own buffer so the index path goes right after the first line's
            // indent. At depth 1 the cell line starts at column 4: four spaces, the path, a space,
            // then the description.
            std::string cellOut;
            dumpTree(*cell, depth + 1, cellOut);
            // The first line is the cell's own: put its index path in front.
            cellOut.insert(static_cast<std::size_t>(depth + 1) * 2, p.describe() + " ");
            out += cellOut;
        }
        if (auto title = table.footerTitle(section); title && !title->empty())
            dumpLine(depth + 1, "footer \"" + *title + "\"", out);
        list(table.footerView(section), depth + 1);
    }
    list(table.tableFooterView(), depth);
    // Any subview not written above, other than a cell, is dumped at the depth of the table's
    // contents.
    for (auto& sub : table.subviews()) {
        if (listed.count(sub.get()) == 0 && dynamic_cast<const TableViewCell*>(sub.get()) == nullptr)
            dumpTree(*sub, depth, out);
    }
}

void dumpTree(const View& view, int depth, std::string& out) {
    if (view.isHidden() || view.alpha() <= 0.01)
        return;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += view.describe();
    // When the owning responder is a view controller, its class name follows in angle brackets, as
    // in "View <IndexVC>".
    if (auto* owner = dynamic_cast<const ViewController*>(view.owningResponder()))
        out += " <" + owner->className() + ">";
    if (view.tag != 0)
        out += " #" + std::to_string(view.tag);
    if (!view.accessibilityIdentifier.empty())
        out += " @" + view.accessibilityIdentifier;
    out += "\n";
    // A table's children are written only by dumpTable; returning keeps the plain loop from
    // writing them again.
    if (auto* table = dynamic_cast<const TableView*>(&view)) {
        dumpTable(*table, depth + 1, out);
        return;
    }
    for (auto& sub : view.subviews())
        dumpTree(*sub, depth + 1, out);
}

}  // namespace

std::shared_ptr<Window> ScreenDriver::window() {
    return Application::sharedApplication().keyWindow();
}

// Only the window's subviews are tested, not the window itself. A missing or hidden window yields
// an empty list.
std::vector<View*> ScreenDriver::findViews(const Predicate& predicate) {
    std::vector<View*> out;
    auto w = window();
    if (!w || w->isHidden())
        return out;
    w->layoutIfNeeded();
    for (auto& sub : w->subviews())
        collect(*sub, predicate, out);
    return out;
}

View* ScreenDriver::findView(const Predicate& predicate) {
    auto all = findViews(predicate);
    // In screen order, a later view is in front of every earlier one it overlaps.
    return all.empty() ? nullptr : all.back();
}

std::vector<View*> ScreenDriver::findViewsByText(const std::string& text) {
    return findViews([&](const View& v) { return v.displayText() == text; });
}

View* ScreenDriver::findViewByText(const std::string& text) {
    return findView([&](const View& v) { return v.displayText() == text; });
}

View* ScreenDriver::findViewByTag(long tag) {
    return findView([&](const View& v) { return v.tag == tag; });
}

View* ScreenDriver::findViewByAccessibilityName(const std::string& name) {
    return findView(
        [&](const View& v) { return v.accessibilityLabel == name || v.accessibilityIdentifier == name; });
}

std::vector<View*> ScreenDriver::findViewsByClass(const std::string& className) {
    return findViews([&](const View& v) { return v.className() == className; });
}

bool ScreenDriver::alertUp() {
    return AlertView::frontAlert() != nullptr;
}

// Works outwards through every enclosing scroll view with scrolling enabled. The target is
// recomputed for each one, so an outer list sees where the inner one already moved it.
void ScreenDriver::scrollIntoView(View* view) {
    if (view == nullptr)
        return;
    for (View* v = view->superview(); v != nullptr; v = v->superview()) {
        auto* list = dynamic_cast<ScrollView*>(v);
        if (list == nullptr || !list->scrollEnabled)
            continue;
        // In the list's content coordinates (its bounds' origin is its offset).
        const Rect target = view->convertRectToView(view->bounds(), list);
        const Rect bounds = list->bounds();
        const EdgeInsets& inset = list->contentInset;
        // The clear band is the bounds less the insets, never negative: y 0 and height 600 with
        // insets 64 top and 49 bottom give 64 to 551.
        const double clearTop = bounds.minY() + inset.top;
        const double clearHeight = std::max(0.0, bounds.height() - inset.top - inset.bottom);
        const double clearLeft = bounds.minX() + inset.left;
        const double clearWidth = std::max(0.0, bounds.width() - inset.left - inset.right);
        Point offset = bounds.origin;
        // The end first, then the start: a target taller than the clear part shows its start.
        if (target.maxY() > clearTop + clearHeight)
            offset.y += target.maxY() - (clearTop + clearHeight);
        // Uses the offset already moved for the end. A target from 700 to 760 moves the offset to
        // 209 and stays there. A target from 700 to 1300 moves to 749, then back to 636, so its
        // top meets the band's top.
        if (target.minY() < offset.y + inset.top)
            offset.y = target.minY() - inset.top;
        if (target.maxX() > clearLeft + clearWidth)
            offset.x += target.maxX() - (clearLeft + clearWidth);
        if (target.minX() < offset.x + inset.left)
            offset.x = target.minX() - inset.left;
        // A paging list comes to rest only on a page, whatever the finger does: the one the target is on.
        if (list->pagingEnabled) {
            // Rounds the middle down to a whole page: width 375 and middle 900 give floor(2.4) ×
            // 375 = 750. Only an axis whose offset moved is snapped.
            auto pageOf = [](double middle, double page) { return std::floor(middle / page) * page; };
            if (offset.x != bounds.origin.x && bounds.width() > 0)
                offset.x = pageOf(target.midX(), bounds.width());
            if (offset.y != bounds.origin.y && bounds.height() > 0)
                offset.y = pageOf(target.midY(), bounds.height());
        }
        const Point least = list->minimumContentOffset();
        const Point most = list->maximumContentOffset();
        // The upper bound is raised to the lower when the maximum falls below the minimum, since
        // std::clamp needs low <= high.
        offset.x = std::clamp(offset.x, least.x, std::max(least.x, most.x));
        offset.y = std::clamp(offset.y, least.y, std::max(least.y, most.y));
        if (offset != bounds.origin)
            list->setContentOffset(offset, false);
    }
}

namespace {

/// Moves `list` a screen at a time down to its end, then from its top back to `start`, until `shows`
/// holds; back at `start` when it never does.
bool seekThroughList(ScrollView& list, const std::function<bool()>& shows) {
    // The step is the clear height, at least 1 so the loops always advance. With start 0, end 1000
    // and step 487, it visits 487, 974 and 1000. With a least offset of -64, the second pass then
    // visits only -64.
    const Point start = list.contentOffset();
    const double least = list.minimumContentOffset().y;
    const double most = std::max(least, list.maximumContentOffset().y);
    const double screen =
        std::max(1.0, list.bounds().height() - list.contentInset.top - list.contentInset.bottom);
    // Keeps the horizontal offset and lays out after each move, so shows() sees the list as it
    // stands at the new offset.
    auto moveTo = [&](double y) {
        list.setContentOffset(Point{start.x, y}, false);
        list.layoutIfNeeded();
        return shows();
    };
    for (double y = start.y; y < most;) {
        y = std::min(most, y + screen);
        if (moveTo(y))
            return true;
    }
    for (double y = least; y < start.y; y = std::min(start.y, y + screen)) {
        if (moveTo(y))
            return true;
    }
    list.setContentOffset(start, false);
    return false;
}

}  // namespace

// Checked before scrolling, so a condition already met moves nothing.
bool ScreenDriver::scrollListsUntil(const std::function<bool()>& shows) {
    if (shows())
        return true;
    if (alertUp())
        return false;
    // Held: scrolling runs the screens' scroll handlers, which may take a list off screen.
    std::vector<std::shared_ptr<TableView>> tables;
    for (View* v : findViews([](const View& v) { return dynamic_cast<const TableView*>(&v) != nullptr; })) {
        auto* table = static_cast<TableView*>(v);
        // Candidates scroll, have height and are partly within every ancestor. Each is held by
        // shared_ptr, which requires it to be owned by one already.
        if (table->scrollEnabled && table->bounds().height() > 0 && withinEveryAncestor(*table))
            tables.push_back(std::static_pointer_cast<TableView>(table->shared_from_this()));
    }
    for (auto& table : tables) {
        // Back to front, each table checked again because an earlier one's scrolling may have
        // removed it. The first table that shows the wanted view stays scrolled.
        if (onScreen(table.get()) && seekThroughList(*table, shows))
            return true;
    }
    return false;
}

bool ScreenDriver::tap(View* view) {
    if (alertUp() || !onScreen(view))
        return false;
    // Taken once in window coordinates, so a recogniser found higher up still gets the touch at
    // the tapped view's middle.
    const Rect tapped = view->convertRectToView(view->bounds(), nullptr);
    // On each view the first handler met takes the tap, in this order: control, search bar, table
    // cell, collection cell, enabled tap recogniser.
    for (View* v = view; v != nullptr; v = v->superview()) {
        // A view that takes no touches lets them through to its superview; above the tapped view, it
        // keeps them from everything inside it.
        if (!v->userInteractionEnabled) {
            if (v != view)
                return false;
            continue;
        }
        if (auto* control = dynamic_cast<Control*>(v))
            return control->tap();
        // A search bar is no control, but a tap on it begins editing as on a text field.
        if (auto* bar = dynamic_cast<SearchBar*>(v))
            return bar->tap();
        // A cell not in a table, or without an index path, falls through to the recogniser check
        // and then its superview.
        if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
            auto* table = dynamic_cast<TableView*>(cell->superview());
            auto indexPath = table ? table->indexPathForCell(cell) : std::nullopt;
            if (indexPath)
                return table->tapRowAtIndexPath(*indexPath);
        }
        if (auto* cell = dynamic_cast<CollectionViewCell*>(v)) {
            auto* collection = dynamic_cast<CollectionView*>(cell->superview());
            auto indexPath = collection ? collection->indexPathForCell(cell) : std::nullopt;
            if (indexPath)
                return collection->tapItemAtIndexPath(*indexPath);
        }
        // Only the first enabled tap recogniser on a view is used; a view with none passes the tap
        // upward.
        for (auto& recognizer : v->gestureRecognizers()) {
            auto* tap = dynamic_cast<TapGestureRecognizer*>(recognizer.get());
            if (tap == nullptr || !tap->enabled)
                continue;
            // The touch lands on the middle of the tapped view, given in the recogniser's view.
            Point centre{tapped.midX(), tapped.midY()};
            return tap->simulateTap(v->convertPointFromView(centre, nullptr));
        }
    }
    return false;
}

bool ScreenDriver::tapRow(TableView* table, const IndexPath& indexPath) {
    if (alertUp() || !onScreen(table))
        return false;
    return table->tapRowAtIndexPath(indexPath);
}

bool ScreenDriver::tapItem(CollectionView* collection, const IndexPath& indexPath) {
    if (alertUp() || !onScreen(collection))
        return false;
    return collection->tapItemAtIndexPath(indexPath);
}

// With a top inset of 64 the offset becomes y -64 before the drag.
bool ScreenDriver::pullDown(ScrollView* list, double distance) {
    if (alertUp() || !onScreen(list))
        return false;
    // From the resting top, so the whole distance shows above the content.
    list->setContentOffset(Point{list->contentOffset().x, -list->contentInset.top});
    return list->drag(Point{0, distance});
}

bool ScreenDriver::showFooter(ScrollView* list, double overscroll) {
    if (alertUp() || !onScreen(list))
        return false;
    // Floored at 0 when already past the end: maximum 1200, current 900 and overscroll 60 drag by
    // -360.
    const double toEnd = list->maximumContentOffset().y - list->contentOffset().y;
    return list->drag(Point{0, -(std::max(0.0, toEnd) + overscroll)});
}

bool ScreenDriver::tapText(const std::string& text) {
    return tap(findViewByText(text));
}

bool ScreenDriver::spinPickerToRow(const std::string& title) {
    if (alertUp())
        return false;
    auto pickers = findViews([](const View& v) { return dynamic_cast<const PickerView*>(&v) != nullptr; });
    // Reverse order tries the front-most picker first. Pickers that take no touches or lie outside
    // an ancestor are skipped.
    for (auto it = pickers.rbegin(); it != pickers.rend(); ++it) {
        auto* picker = static_cast<PickerView*>(*it);
        if (!picker->userInteractionEnabled || !withinEveryAncestor(*picker))
            continue;
        for (long component = 0; component < picker->numberOfComponents(); ++component) {
            for (long row = 0; row < picker->numberOfRowsInComponent(component); ++row) {
                auto rowView = picker->viewOfRow(row, component);
                // A row with a view matches on its text; otherwise on its title, compared as an
                // optional, so a row with no title never matches.
                const bool named = rowView ? rowView->displayText() == title
                                           : picker->titleOfRow(row, component) == std::optional(title);
                if (named)
                    return picker->spinToRow(row, component);
            }
        }
    }
    return false;
}

NavigationController* ScreenDriver::shownStack() {
    auto w = window();
    if (!w || !w->rootViewController())
        return nullptr;
    // The top-most controller itself when it is a navigation controller, else the one it sits in,
    // and only while that stack is shown.
    ViewController* top = w->rootViewController()->topestViewController();
    if (top == nullptr)
        return nullptr;
    auto* nav = dynamic_cast<NavigationController*>(top);
    if (nav == nullptr)
        nav = top->navigationController();
    if (nav == nullptr || !nav->isShown())
        return nullptr;
    return nav;
}

NavigationController* ScreenDriver::shownNavigationController() {
    auto* nav = shownStack();
    return nav != nullptr && !nav->isNavigationBarHidden() ? nav : nullptr;
}

bool ScreenDriver::tapBarButtonItem(const std::string& title) {
    if (alertUp())
        return false;
    auto* nav = shownNavigationController();
    if (nav == nullptr || !nav->topViewController())
        return false;
    NavigationItem& item = nav->topViewController()->navigationItem();
    // Left items before right; the first exact title match is tapped.
    for (const auto* items : {&item.leftBarButtonItems(), &item.rightBarButtonItems()}) {
        for (auto& barItem : *items) {
            if (barItem && barItem->title() == title) {
                // Hold the item: its action may replace the bar's items.
                auto keep = barItem;
                return keep->tap();
            }
        }
    }
    return false;
}

bool ScreenDriver::typeInto(View* field, const std::string& text) {
    if (alertUp() || !onScreen(field))
        return false;
    // Typing happens only when the tap that begins editing succeeded; any other kind of view
    // answers false.
    if (auto* f = dynamic_cast<TextField*>(field))
        return f->tap() && f->typeText(text);
    if (auto* t = dynamic_cast<TextView*>(field))
        return t->tap() && t->typeText(text);
    if (auto* s = dynamic_cast<SearchBar*>(field))
        return s->tap() && s->typeText(text);
    return false;
}

bool ScreenDriver::goBack() {
    if (alertUp())
        return false;
    auto* nav = shownStack();
    if (nav == nullptr)
        return closePopUp();
    if (!nav->topViewController())
        return false;
    // No bar to tap: the swipe from the left edge, where the stack lets it pop.
    if (nav->isNavigationBarHidden())
        return nav->swipeBack();
    // Hold the screen: going back may let its stack drop it.
    auto top = nav->topViewController();
    NavigationItem& item = top->navigationItem();
    // Two or more controllers mean there is somewhere to pop to.
    const bool pushed = nav->viewControllers().size() >= 2;
    std::shared_ptr<BarButtonItem> left;
    // The first left item that is text, a picture or a custom view; items of other kinds are
    // passed over.
    for (const auto& candidate : item.leftBarButtonItems()) {
        if (candidate && (candidate->kind() == BarButtonItem::Kind::Title ||
                          candidate->kind() == BarButtonItem::Kind::Image ||
                          candidate->kind() == BarButtonItem::Kind::CustomView)) {
            left = candidate;
            break;
        }
    }
    if (left && left->kind() != BarButtonItem::Kind::CustomView)
        return left->tap();
    if (left) {
        // A view on the left of a pushed screen may be anything (a home page's address button): where
        // the stack lets it, the shopper swipes back from the edge.
        if (pushed && nav->swipeBack())
            return true;
        return left->customView() && tap(left->customView().get());
    }
    // True only when a controller actually came off the stack.
    if (!item.hidesBackButton() && pushed)
        return nav->popViewControllerAnimated(true) != nullptr;
    // The first screen of a presented stack without a left item: the item on the right that closes it.
    if (nav->viewControllers().front() != top || nav->presentingViewController() == nullptr)
        return false;
    static const std::set<std::string> kClosingTitles = {"关闭", "取消", "完成", "确定", "返回"};
    // The first right item whose title is in the closing set is tapped, held as above.
    for (auto& right : item.rightBarButtonItems()) {
        if (right && kClosingTitles.count(right->title()) > 0) {
            auto keep = right;
            return keep->tap();
        }
    }
    return false;
}

bool ScreenDriver::closePopUp() {
    auto w = window();
    ViewController* top =
        w && w->rootViewController() ? w->rootViewController()->topestViewController() : nullptr;
    // Only a presented controller outside any navigation stack, with its view already loaded,
    // counts as a pop-up.
    if (top == nullptr || top->presentingViewController() == nullptr ||
        top->navigationController() != nullptr || !top->isViewLoaded())
        return false;
    View* backdrop = top->view().get();
    const auto& recognizers = backdrop->gestureRecognizers();
    // Requires an enabled tap recogniser on the backdrop. tap then applies its own alert and
    // on-screen checks.
    const bool closesOnTap = std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        const auto* tap = dynamic_cast<const TapGestureRecognizer*>(recognizer.get());
        return tap != nullptr && tap->enabled;
    });
    // Hold the pop-up: the tap may dismiss it.
    auto keep = top->shared_from_this();
    return closesOnTap && tap(backdrop);
}

bool ScreenDriver::switchTab(long index) {
    if (alertUp())
        return false;
    auto w = window();
    auto* tabs = w ? dynamic_cast<TabBarController*>(w->rootViewController().get()) : nullptr;
    if (tabs == nullptr || !tabs->isShown())
        return false;
    return tabs->tapTabAtIndex(index);
}

// No alert guard: alert buttons stay tappable while an alert is up; with none, the answer is
// false.
bool ScreenDriver::tapAlertButton(long index) {
    auto alert = AlertView::frontAlert();
    return alert && alert->tapButtonAtIndex(index);
}

bool ScreenDriver::tapAlertButton(const std::string& title) {
    auto alert = AlertView::frontAlert();
    return alert && alert->tapButtonWithTitle(title);
}

// After the views come a tab bar line, when the root is a shown tab bar controller, and one line
// for each visible alert.
std::string ScreenDriver::dump() {
    std::string out;
    auto w = window();
    if (!w || w->isHidden())
        return "(no window)\n";
    w->layoutIfNeeded();
    for (auto& sub : w->subviews())
        dumpTree(*sub, 0, out);
    if (auto* tabs = dynamic_cast<TabBarController*>(w->rootViewController().get())) {
        if (tabs->isShown())
            out += "TabBar: " + tabs->describeTabs() + "\n";
    }
    for (auto& alert : AlertView::visibleAlerts())
        out += alert->describe() + "\n";
    return out;
}

}  // namespace platform::ui
