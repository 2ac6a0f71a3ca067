/*
 * Makes bar button items through factories that each fix a `Kind` and set only the fields that
 * kind uses. The constructor is private, so items exist only as shared pointers from these
 * factories. `tap` runs the action for enabled title and image items only. `describe` prints a
 * short bracketed form for each kind. `appearance` is one instance shared app-wide.
 */
#include "platform/ui/BarButtonItem.h"

namespace platform::ui {

BarButtonItem::Appearance& BarButtonItem::appearance() {
    // A function-local static is built on the first call and is the same object on every later
    // call.
    static Appearance shared;
    return shared;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithTitle(std::string title, Style style, Action action) {
    // `std::make_shared` cannot reach the private constructor, hence the plain `new`.
    std::shared_ptr<BarButtonItem> item(new BarButtonItem(Kind::Title));
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithImage(ImagePtr image, Style style, Action action) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem(Kind::Image));
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::initWithCustomView(std::shared_ptr<View> customView) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem(Kind::CustomView));
    item->customView_ = std::move(customView);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem(Kind::FixedSpace));
    item->width_ = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    return std::shared_ptr<BarButtonItem>(new BarButtonItem(Kind::FlexibleSpace));
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    // A null view clears the stored view but leaves the kind as it was.
    if (customView_)
        kind_ = Kind::CustomView;
}

bool BarButtonItem::tap() {
    // Custom views and spaces return false even when an action is set.
    if (kind_ != Kind::Title && kind_ != Kind::Image)
        return false;
    if (!enabled_ || !action_)
        return false;
    // A copy, because the action may give this item another action while it runs.
    Action action = action_;
    action(*this);
    return true;
}

std::string BarButtonItem::describe() const {
    switch (kind_) {
        case Kind::Title:
            return "[" + title_ + "]";
        case Kind::Image:
            return "[img:" + (image_ ? image_->describe() : std::string()) + "]";
        case Kind::CustomView:
            return "[custom]";
        case Kind::FixedSpace: {
            std::string w = std::to_string(width_);
            // Example: `std::to_string(-16.0)` gives "-16.000000". Erasing the trailing zeros
            // leaves "-16.", and dropping the dot gives "-16". Likewise 2.5 gives "2.5" and 0
            // gives "0".
            w.erase(w.find_last_not_of('0') + 1);
            if (!w.empty() && w.back() == '.')
                w.pop_back();
            return "[space " + w + "]";
        }
        case Kind::FlexibleSpace:
            return "[flex]";
    }
    // This is reached only when `kind_` holds a value outside the enum.
    return "[]";
}

}  // namespace platform::ui
