/*
 * Drives a multi-line text view through editing. The delegate gates becoming and resigning first
 * responder. The did hooks tell the delegate and post notifications, and key presses go through
 * the TextInput member. Unlike a text field, it sends no control events and reports each change to
 * its delegate directly.
 */
#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {

std::shared_ptr<TextView> TextView::create(const Rect& frame) {
    return std::make_shared<TextView>(frame);
}

TextView::TextView(const Rect& frame) : View(frame) {}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (delegate != nullptr && !delegate->textViewShouldBeginEditing(*this))
        return false;
    return View::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    if (delegate != nullptr && !delegate->textViewShouldEndEditing(*this))
        return false;
    return View::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // Keeps the view alive while the delegate or observers may release it.
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->textViewDidBeginEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
}

void TextView::didResignFirstResponder() {
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->textViewDidEndEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
}

bool TextView::tap() {
    // There is no enabled check; editable decides through canBecomeFirstResponder.
    if (!userInteractionEnabled || !isVisible())
        return false;
    return becomeFirstResponder();
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    return delegate == nullptr || delegate->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::textDidChange() {
    // The delegate hears of the change before observers of the notification.
    if (delegate != nullptr)
        delegate->textViewDidChange(*this);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

// "\n" types a new line: a text view has no return key of its own.
bool TextView::typeText(std::string_view typed) {
    // pressReturnKey keeps Owner's default of false, so TextInput passes "\n" on to edit like any
    // other key the keyboard has.
    return input_.typeText(typed, keyboardType);
}

void TextView::deleteBackward() {
    input_.deleteBackward();
}

std::string TextView::describe() const {
    // No placeholder is passed, so an empty text view is described only by its class name and
    // empty quotes.
    return input_.describe(className());
}

}  // namespace platform::ui
