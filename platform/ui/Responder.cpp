/*
 * Keeps the process-wide first responder in the static current_ pointer and drives the shared
 * keyboard from it. To take over, becomeFirstResponder asks the old holder to resign with
 * handingOver_ set, so that resign leaves the keyboard alone. It then shows or hides the keyboard
 * for the new holder.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Keyboard.h"

namespace platform::ui {

Responder::~Responder() {
    if (current_ == this) {
        current_ = nullptr;
        Keyboard::shared().hide();
    }
}

bool Responder::becomeFirstResponder() {
    if (current_ == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (current_ != nullptr) {
        handingOver_ = true;
        const bool resigned = current_->resignFirstResponder();
        handingOver_ = false;
        if (!resigned)
            return false;
    }
    current_ = this;
    didBecomeFirstResponder();
    // didBecomeFirstResponder may pass the status on. The keyboard is then left to whoever holds
    // it now.
    if (current_ != this)
        return true;  // the hook handed the status on
    if (showsKeyboard()) {
        Keyboard::shared().show();
    } else {
        Keyboard::shared().hide();
    }
    return true;
}

bool Responder::resignFirstResponder() {
    if (current_ != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    forceResignFirstResponder();
    return true;
}

void Responder::forceResignFirstResponder() {
    if (current_ != this)
        return;
    current_ = nullptr;
    const bool handingOver = handingOver_;
    handingOver_ = false;
    didResignFirstResponder();
    if (!handingOver && current_ == nullptr)
        Keyboard::shared().hide();
}

}  // namespace platform::ui
