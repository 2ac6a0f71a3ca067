#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Utf8Text.h"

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
    const bool editing = becomeFirstResponder();
    sendActionsForControlEvents(TouchUpInside);
    return editing && isFirstResponder();
}

bool TextField::edit(TextRange range, const std::string& replacement) {
    if (delegate != nullptr && !delegate->shouldChangeCharactersInRange(*this, range, replacement))
        return false;
    text_.replace(range, replacement);
    sendActionsForControlEvents(EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    return true;
}

bool TextField::typeText(std::string_view typed) {
    if (!isFirstResponder() && !becomeFirstResponder())
        return false;
    auto keep = sharedView();
    for (char32_t c : Utf8Text::codePoints(typed)) {
        // A delegate call may end editing (or free the field's screen); stop typing then.
        if (!isFirstResponder())
            break;
        if (c == '\n') {
            pressReturn();
            continue;
        }
        if (!keyboardHasKey(keyboardType, c))
            continue;
        edit(TextRange{text_.utf16Length(), 0}, Utf8Text::encode(c));
    }
    return true;
}

void TextField::deleteBackward() {
    if (!isFirstResponder())
        return;
    const auto last = text_.lastCharacter();
    if (!last)
        return;
    edit(*last, std::string());
}

void TextField::pressReturn() {
    if (!isFirstResponder())
        return;
    auto keep = sharedView();
    if (delegate != nullptr && !delegate->textFieldShouldReturn(*this))
        return;
    if (hasActionsForControlEvents(EditingDidEndOnExit)) {
        sendActionsForControlEvents(EditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clear() {
    if (text_.empty())
        return;
    if (delegate != nullptr && !delegate->textFieldShouldClear(*this))
        return;
    text_.clear();
    sendActionsForControlEvents(EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

std::string TextField::describe() const {
    std::string out = className() + " \"" + text_.string() + "\"";
    if (text_.empty() && !placeholder.empty())
        out += " placeholder \"" + placeholder + "\"";
    if (isEditing())
        out += " editing";
    if (!isEnabled())
        out += " disabled";
    return out;
}

}  // namespace platform::ui
