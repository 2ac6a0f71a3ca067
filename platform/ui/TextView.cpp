#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Utf8Text.h"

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
    if (!userInteractionEnabled || !isVisible())
        return false;
    return becomeFirstResponder();
}

bool TextView::edit(TextRange range, const std::string& replacement) {
    if (delegate != nullptr && !delegate->shouldChangeTextInRange(*this, range, replacement))
        return false;
    text_.replace(range, replacement);
    if (delegate != nullptr)
        delegate->textViewDidChange(*this);
    foundation::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    return true;
}

bool TextView::typeText(std::string_view typed) {
    if (!isFirstResponder() && !becomeFirstResponder())
        return false;
    auto keep = sharedView();
    for (char32_t c : Utf8Text::codePoints(typed)) {
        if (!isFirstResponder())
            break;
        if (!keyboardHasKey(keyboardType, c))
            continue;
        edit(TextRange{text_.utf16Length(), 0}, Utf8Text::encode(c));
    }
    return true;
}

void TextView::deleteBackward() {
    if (!isFirstResponder())
        return;
    const auto last = text_.lastCharacter();
    if (!last)
        return;
    edit(*last, std::string());
}

std::string TextView::describe() const {
    std::string out = className() + " \"" + text_.string() + "\"";
    if (isEditing())
        out += " editing";
    return out;
}

}  // namespace platform::ui
