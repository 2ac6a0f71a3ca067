/*
 * Control keeps an ordered list of registrations, each a target, an action name, a set of event
 * bits and a closure. addTarget appends a registration, removeTarget clears event bits and drops
 * registrations left with none, and sendActionsForControlEvents runs every registration whose bits
 * overlap the requested events. tap fakes a touch: highlight, TouchDown, unhighlight, then
 * TouchUpInside. state() folds the three flags into `State` bits.
 */
#include "platform/ui/Control.h"

namespace platform::ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const void* target, const std::string& actionName, unsigned events, Action action) {
    // An empty closure or an empty event set registers nothing.
    if (!action || events == 0)
        return;
    for (const auto& r : actions_) {
        // The duplicate test compares the event mask exactly, so the same target and name with a
        // different mask add a second registration.
        if (r.target == target && r.name == actionName && r.events == events)
            return;
    }
    actions_.push_back(Registration{target, actionName, events, std::move(action)});
}

void Control::addTarget(const void* target, const std::string& actionName, unsigned events,
                        SimpleAction action) {
    if (!action)
        return;
    // The simple action is wrapped into a full Action that ignores the touch, so it goes through
    // the same duplicate check.
    addTarget(target, actionName, events,
              Action([action = std::move(action)](Control& sender, const TouchEvent&) { action(sender); }));
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto it = actions_.begin(); it != actions_.end();) {
        // A null target matches every registration.
        if (target != nullptr && it->target != target) {
            ++it;
            continue;
        }
        it->events &= ~events;
        // Registered for TouchDown|TouchUpInside, removing TouchDown leaves TouchUpInside; only an
        // emptied mask erases, and erase yields the next element.
        it = it->events == 0 ? actions_.erase(it) : it + 1;
    }
}

std::vector<std::string> Control::actionsForTarget(const void* target, unsigned event) const {
    std::vector<std::string> names;
    for (const auto& r : actions_) {
        if (r.target == target && (r.events & event) != 0)
            names.push_back(r.name);
    }
    return names;
}

bool Control::hasActionsForControlEvents(unsigned events) const {
    for (const auto& r : actions_) {
        if ((r.events & events) != 0)
            return true;
    }
    return false;
}

void Control::sendActionsForControlEvents(unsigned events) {
    const Rect b = bounds();
    // Bounds (0, 0, 100, 40) give a touch at (50, 20).
    sendActionsForControlEvents(events, TouchEvent{this, Point{b.midX(), b.midY()}});
}

void Control::sendActionsForControlEvents(unsigned events, const TouchEvent& event) {
    // An action may remove actions, or free the control: run from a copy and keep the control alive.
    auto keep = sharedView();
    // The closures are copied first, so registrations added or removed while they run do not
    // change this round.
    std::vector<Action> due;
    for (const auto& r : actions_) {
        if ((r.events & events) != 0)
            due.push_back(r.action);
    }
    for (auto& action : due)
        action(*this, event);
}

bool Control::tap() {
    // Any of these failing sends no event and leaves the highlight untouched.
    if (!enabled_ || !userInteractionEnabled || !isVisible())
        return false;
    // Held across both sends, so an action that detaches the control cannot free it before
    // TouchUpInside.
    auto keep = sharedView();
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
    setHighlighted(false);
    sendActionsForControlEvents(TouchUpInside);
    return true;
}

unsigned Control::state() const {
    // Normal is 0, so highlighted and selected give 1 | 4 = 5.
    unsigned s = Normal;
    if (highlighted_)
        s |= Highlighted;
    if (!enabled_)
        s |= Disabled;
    if (selected_)
        s |= Selected;
    return s;
}

}  // namespace platform::ui
