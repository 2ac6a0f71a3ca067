#include "platform/ui/Responder.h"

namespace platform::ui {

Responder::~Responder() {
    if (current_ == this)
        current_ = nullptr;
}

bool Responder::becomeFirstResponder() {
    if (current_ == this)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    if (current_ != nullptr && !current_->resignFirstResponder())
        return false;
    current_ = this;
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (current_ != this)
        return true;
    if (!canResignFirstResponder())
        return false;
    current_ = nullptr;
    didResignFirstResponder();
    return true;
}

void Responder::forceResignFirstResponder() {
    if (current_ != this)
        return;
    current_ = nullptr;
    didResignFirstResponder();
}

}  // namespace platform::ui
