/*
 * Holds what a controller shows on the navigation bar. Each setter stores its value and then calls
 * changed, which runs the observer that the showing bar installed, if there is one. The single
 * left and right setters go through the list setters, so each replaces the whole list.
 */
#include "platform/ui/NavigationItem.h"

namespace platform::ui {

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    // A null item gives an empty list rather than a list holding null, so leftBarButtonItem
    // returns null again.
    setLeftBarButtonItems(item ? Items{std::move(item)} : Items{});
}

void NavigationItem::setLeftBarButtonItems(Items items) {
    left_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(item ? Items{std::move(item)} : Items{});
}

void NavigationItem::setRightBarButtonItems(Items items) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::changed() {
    if (observer_)
        observer_();
}

}  // namespace platform::ui
