/*
 * Keeps an ordered list of child controllers as tabs, plus the index of the selected tab, and
 * keeps the host view holding only the selected tab's view. Every selection change follows the
 * same order: the old tab begins disappearing, `selected_` changes, `syncViews` swaps the
 * subviews, the new tab begins appearing, then the old and the new tab end their transitions.
 * Appearance calls are made only while the controller is shown; otherwise only `syncViews` runs.
 * `setSelectedIndex`, `tapTabAtIndex` and `setSelectedViewController` check the target and then
 * hand it to `select`, while `setViewControllers` runs the same sequence itself.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

void TabBarController::loadView() {
    setView(View::create(Screen::mainScreen().bounds()));
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool /*animated*/) {
    // Runs before this method issues any appearance calls of its own.
    finishPendingTransitions();
    std::vector<std::shared_ptr<ViewController>> next;
    // Drops null entries, later duplicates and controllers that already have another parent. For
    // example, [A, null, A, B], where B belongs to another parent, becomes [A].
    for (auto& c : controllers) {
        if (!c || std::find(next.begin(), next.end(), c) != next.end())
            continue;
        if (c->parentViewController() != nullptr && c->parentViewController() != this)
            continue;
        next.push_back(c);
    }
    auto old = selectedViewController();
    const bool shown = isShown();
    // Keeps the selected index when the new list still has it, and otherwise falls back to 0. For
    // example, selection 3 with two new tabs gives 0; selection -1 also gives 0.
    long index = selected_ >= 0 && selected_ < static_cast<long>(next.size()) ? selected_ : 0;
    auto to = next.empty() ? nullptr : next[static_cast<std::size_t>(index)];
    // The old tab disappears only when it is shown and the selected controller actually changes.
    if (shown && old && old != to)
        old->beginAppearanceTransition(false, false);

    // Removed tabs are released before the kept and new ones are adopted.
    for (auto& c : tabs_) {
        if (std::find(next.begin(), next.end(), c) == next.end())
            releaseChild(c.get());
    }
    for (auto& c : next)
        adoptChild(c);
    tabs_ = std::move(next);
    selected_ = tabs_.empty() ? -1 : index;

    // Views are swapped before the new tab begins appearing, so its view is already in the host
    // when the appearance starts.
    if (shown && to && old != to) {
        syncViews();
        to->beginAppearanceTransition(true, false);
    }
    if (shown && old && old != to)
        old->endAppearanceTransition();
    if (shown && to && old != to)
        to->endAppearanceTransition();
    // With no visible change, the views are still synced once, without any appearance calls.
    if (!shown || old == to)
        syncViews();
    // `syncViews` only walks `tabs_`, so the view of a controller dropped from the list would stay
    // in the host; it is removed here.
    if (old && old->isViewLoaded() && old != to &&
        std::find(tabs_.begin(), tabs_.end(), old) == tabs_.end() && isViewLoaded() &&
        old->view()->superview() == view().get()) {
        old->view()->removeFromSuperview();
    }
}

void TabBarController::setSelectedIndex(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size())) {
        foundation::logLine("TabBarController: no tab at index " + std::to_string(index));
        return;
    }
    select(index);
}

bool TabBarController::tapTabAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size()))
        return false;
    // A tap on another tab selects it. A tap on the selected tab pops that tab's navigation stack
    // to its root, or does nothing more when the tab has no stack; both cases return true.
    if (index != selected_) {
        select(index);
        return true;
    }
    if (auto* stack = dynamic_cast<NavigationController*>(tabs_[static_cast<std::size_t>(index)].get()))
        stack->popToRootViewControllerAnimated(true);
    return true;
}

void TabBarController::setSelectedViewController(const ViewController* controller) {
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [&](auto& c) { return c.get() == controller; });
    if (it == tabs_.end()) {
        foundation::logLine("TabBarController: the controller to select is not one of the tabs");
        return;
    }
    select(static_cast<long>(it - tabs_.begin()));
}

// Callers have already checked `index`. Selecting the tab that is already selected does nothing.
void TabBarController::select(long index) {
    if (index == selected_)
        return;
    finishPendingTransitions();
    auto old = selectedViewController();
    auto to = tabs_[static_cast<std::size_t>(index)];
    const bool shown = isShown();
    // The new tab's view is accessed before the old tab's disappearance begins.
    if (shown)
        to->view();
    if (shown && old)
        old->beginAppearanceTransition(false, false);
    // The index changes between the two begin calls, so `syncViews` already sees the new
    // selection.
    selected_ = index;
    if (shown) {
        syncViews();
        to->beginAppearanceTransition(true, false);
        if (old)
            old->endAppearanceTransition();
        to->endAppearanceTransition();
    } else {
        syncViews();
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<long>(tabs_.size()))
        return nullptr;
    return tabs_[static_cast<std::size_t>(selected_)];
}

std::vector<ViewController*> TabBarController::shownChildren() const {
    auto selected = selectedViewController();
    if (!selected)
        return {};
    return {selected.get()};
}

void TabBarController::prepareToAppear() {
    syncViews();
}

// Does nothing until the host view is loaded. It takes every unselected tab's view out of the
// host, and inserts the selected one only while shown, at index 0 (below the other subviews) and
// sized to the host bounds.
void TabBarController::syncViews() {
    if (!isViewLoaded())
        return;
    auto& host = view();
    auto selected = selectedViewController();
    for (auto& c : tabs_) {
        if (c != selected && c->isViewLoaded() && c->view()->superview() == host.get())
            c->view()->removeFromSuperview();
    }
    if (selected && isShown()) {
        auto& v = selected->view();
        if (v->superview() != host.get()) {
            v->setFrame(host->bounds());
            host->insertSubview(v, 0);
        }
    }
}

// True for a tab's own controller or for the root controller of a tab's navigation stack; a
// controller pushed deeper is not covered.
bool TabBarController::tabBarCovers(const ViewController& controller) const {
    for (const auto& tab : tabs_) {
        if (tab.get() == &controller)
            return true;
        if (auto* stack = dynamic_cast<NavigationController*>(tab.get())) {
            if (!stack->viewControllers().empty() && stack->viewControllers().front().get() == &controller)
                return true;
        }
    }
    return false;
}

// Tabs "A" and "B" with badge "2" and B selected give "A | [B (2)]"; an empty badge gives "B ()".
std::string TabBarController::describeTabs() const {
    std::string out;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        if (i > 0)
            out += " | ";
        const TabBarItem& item = tabs_[i]->tabBarItem();
        std::string entry = item.title;
        if (item.badgeValue())
            entry += " (" + *item.badgeValue() + ")";
        out += static_cast<long>(i) == selected_ ? "[" + entry + "]" : entry;
    }
    return out;
}

}  // namespace platform::ui
