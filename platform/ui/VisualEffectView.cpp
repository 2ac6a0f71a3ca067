/*
 * Builds a blur view that owns one content subview and names its blur style in its description.
 */
#include "platform/ui/VisualEffectView.h"

namespace platform::ui {

std::shared_ptr<VisualEffectView> VisualEffectView::create(BlurStyle style, const Rect& frame) {
    return std::make_shared<VisualEffectView>(style, frame);
}

VisualEffectView::VisualEffectView(BlurStyle style, const Rect& frame)
    : View(frame), style_(style), contentView_(View::create(Rect(Point{}, frame.size))) {
    addSubview(contentView_);
}

std::string VisualEffectView::describe() const {
    switch (style_) {
        case BlurStyle::ExtraLight:
            return className() + " extra-light";
        case BlurStyle::Light:
            return className() + " light";
        case BlurStyle::Dark:
            return className() + " dark";
    }
    return className();
}

}  // namespace platform::ui
