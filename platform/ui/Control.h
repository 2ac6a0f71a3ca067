#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TouchEvent.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A view that turns touches into target-actions: buttons, text fields, page controls, steppers.
///
/// An action is registered for a target object and an action name; registering the same target, name and
/// events again does nothing (so a cell that wires its buttons every time it is filled still fires once).
/// Actions run in the order they were added. The target is never owned; a target that goes away removes
/// its actions with `removeTarget` (the closures usually capture it weakly anyway).
class Control : public View {
  public:
    enum Event : unsigned {
        TouchDown = 1u << 0,
        TouchDownRepeat = 1u << 1,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchDragEnter = 1u << 4,
        TouchDragExit = 1u << 5,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        EditingDidBegin = 1u << 16,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        AllTouchEvents = 0x0FFFu,
        AllEditingEvents = 0x000F0000u,
        AllEvents = 0xFFFFFFFFu,
    };
    enum State : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
    enum class HorizontalAlignment { Center, Left, Right, Fill };
    enum class VerticalAlignment { Center, Top, Bottom, Fill };

    using Action = std::function<void(Control& sender, const TouchEvent& event)>;
    using SimpleAction = std::function<void(Control& sender)>;

    explicit Control(const Rect& frame = {});

    void addTarget(const void* target, const std::string& actionName, unsigned events, Action action);
    void addTarget(const void* target, const std::string& actionName, unsigned events, SimpleAction action);
    /// Removes the actions of `target` for `events` (null target: every target's).
    void removeTarget(const void* target, unsigned events = AllEvents);
    /// The action names registered for `target` and `event`, in order.
    std::vector<std::string> actionsForTarget(const void* target, unsigned event) const;
    bool hasActionsForControlEvents(unsigned events) const;

    /// Runs every action registered for any of `events`, with a touch at the control's centre.
    void sendActionsForControlEvents(unsigned events);
    /// Runs the actions for `events` with the given touch.
    void sendActionsForControlEvents(unsigned events, const TouchEvent& event);
    /// A shopper's tap: nothing happens when the control is disabled, hidden, out of sight or not
    /// interactive; otherwise touch-down, then touch-up-inside with the touch at the centre. Returns
    /// whether the tap was delivered.
    virtual bool tap();

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    /// The present state as a set of `State` bits.
    unsigned state() const;

    HorizontalAlignment contentHorizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment contentVerticalAlignment = VerticalAlignment::Center;

    std::string className() const override { return "Control"; }

  private:
    struct Registration {
        const void* target;
        std::string name;
        unsigned events;
        Action action;
    };
    std::vector<Registration> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
