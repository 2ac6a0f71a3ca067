/*
 * Converts the touch location out of the touched view; with none, returns it unchanged.
 */
#include "platform/ui/TouchEvent.h"

#include "platform/ui/View.h"

namespace platform::ui {

Point TouchEvent::locationInView(const View* other) const {
    if (view == nullptr)
        return location;
    return view->convertPointToView(location, other);
}

}  // namespace platform::ui
