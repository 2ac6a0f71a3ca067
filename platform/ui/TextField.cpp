/*
 * Drives a one-line text field through editing. The first-responder overrides gate each change on
 * the delegate. The did-become and did-resign hooks tell the delegate, send control events and
 * post notifications. Key presses go to the TextInput member, which calls back through
 * shouldChangeText, textDidChange and pressReturnKey.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {

std::shared_ptr<TextField> TextField::create(const Rect& frame) {
    return std::make_shared<TextField>(frame);
}

TextField::TextField(const Rect& frame) : Control(frame) {
    contentVerticalAlignment = VerticalAlignment::Center;
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    // A field that is already editing answers true without asking the delegate again.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (delegate != nullptr && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    if (delegate != nullptr && !delegate->textFieldShouldEndEditing(*this))
        return false;
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // Holding a shared pointer keeps the field alive if the delegate, an action or an observer
    // drops the last other reference during these calls.
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    foundation::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
}

void TextField::didResignFirstResponder() {
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
    foundation::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
}

bool TextField::tap() {
    if (!isEnabled() || !userInteractionEnabled || !isVisible())
        return false;
    auto keep = sharedView();
    sendActionsForControlEvents(TouchDown);
    // TouchDown is sent before editing begins and TouchUpInside after, whether or not the delegate
    // refused.
    const bool editing = becomeFirstResponder();
    sendActionsForControlEvents(TouchUpInside);
    // Checks first responder again because a TouchUpInside action may already have ended editing.
    return editing && isFirstResponder();
}

bool TextField::shouldChangeText(TextRange range, const std::string& replacement) {
    return delegate == nullptr || delegate->shouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::textDidChange() {
    sendActionsForControlEvents(EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

bool TextField::pressReturnKey() {
    // Always reports the return key as handled, so TextInput never types "\n" into a one-line
    // field, even when the delegate refuses the return.
    pressReturn();
    return true;
}

bool TextField::typeText(std::string_view typed) {
    return input_.typeText(typed, keyboardType);
}

void TextField::deleteBackward() {
    input_.deleteBackward();
}

void TextField::pressReturn() {
    if (!isFirstResponder())
        return;
    auto keep = sharedView();
    if (delegate != nullptr && !delegate->textFieldShouldReturn(*this))
        return;
    // Return resigns only when some action listens for EditingDidEndOnExit. Without one, the field
    // keeps editing after the delegate agreed.
    if (hasActionsForControlEvents(EditingDidEndOnExit)) {
        sendActionsForControlEvents(EditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clear() {
    // Clearing an empty field asks no delegate and reports no change.
    if (input_.empty())
        return;
    if (delegate != nullptr && !delegate->textFieldShouldClear(*this))
        return;
    // Skips shouldChangeCharactersInRange, since textFieldShouldClear was the only question asked.
    input_.clearAsChange();
}

std::string TextField::describe() const {
    std::string out = input_.describe(className(), placeholder);
    if (!isEnabled())
        out += " disabled";
    return out;
}

}  // namespace platform::ui
