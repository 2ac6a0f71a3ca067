/*
 * Builds alerts, keeps a process-wide record of shown and on-screen alerts, and plays button taps.
 * show adds the alert to both lists by shared pointer, so the record keeps it alive. Dismissal
 * removes it from the on-screen list only, and resetRecord empties both. Alerts must be owned by a
 * shared_ptr, as create does, because show, dismiss and tap call shared_from_this.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace platform::ui {

namespace {

// shown grows until a reset; onScreen is in showing order, with the front-most alert last.
struct Record {
    std::vector<std::shared_ptr<AlertView>> shown;
    std::vector<std::shared_ptr<AlertView>> onScreen;
};

Record& record() {
    static Record r;
    return r;
}

}  // namespace

std::shared_ptr<AlertView> AlertView::create(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    // Plain new, because make_shared cannot reach the private constructor.
    std::shared_ptr<AlertView> alert(new AlertView());
    alert->title_ = std::move(title);
    alert->message_ = std::move(message);
    alert->delegate_ = std::move(delegate);
    if (cancelButtonTitle) {
        alert->buttons_.push_back(std::move(*cancelButtonTitle));
        // The cancel button takes index 0, so the other buttons start at 1. Without one they start
        // at 0 and cancelIndex_ stays -1.
        alert->cancelIndex_ = 0;
    }
    for (auto& t : otherButtonTitles)
        alert->buttons_.push_back(std::move(t));
    return alert;
}

long AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    // With a cancel button and two others, the new button gets index 3.
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons())
        return {};
    return buttons_[static_cast<std::size_t>(index)];
}

void AlertView::show() {
    // A second show leaves the record unchanged rather than adding a duplicate.
    if (visible_)
        return;
    visible_ = true;
    auto self = shared_from_this();
    record().shown.push_back(self);
    record().onScreen.push_back(self);
}

void AlertView::dismissWithClickedButtonIndex(long /*buttonIndex*/, bool /*animated*/) {
    // Dismissing a hidden alert does nothing, so a double dismissal is harmless.
    if (!visible_)
        return;
    visible_ = false;
    auto& on = record().onScreen;
    // Removal compares pointers, and shared_from_this shares ownership with the recorded entry.
    on.erase(std::remove(on.begin(), on.end(), shared_from_this()), on.end());
}

bool AlertView::tapButtonAtIndex(long index) {
    if (!visible_ || index < 0 || index >= numberOfButtons())
        return false;
    // The record may drop the alert while the delegate runs (a reset, another dismissal); keep it alive.
    auto self = shared_from_this();
    // If the delegate is gone, the alert is still dismissed and true is returned.
    if (auto d = delegate_.lock())
        d->clickedButtonAtIndex(*this, index);
    // Dismissal comes after the delegate call, so during the callback the alert is still visible
    // and front-most.
    dismissWithClickedButtonIndex(index, true);
    return true;
}

bool AlertView::tapButtonWithTitle(const std::string& title) {
    // The first match wins when titles repeat.
    auto it = std::find(buttons_.begin(), buttons_.end(), title);
    if (it == buttons_.end())
        return false;
    return tapButtonAtIndex(static_cast<long>(it - buttons_.begin()));
}

std::string AlertView::describe() const {
    std::string out = "[alert";
    if (tag_ != 0)
        out += " tag=" + std::to_string(tag_);
    out += "] " + title_.value_or("") + " | " + message_.value_or("");
    out += " |";
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The cancel button is shown in parentheses and the others in brackets; a cancel "A" and
        // another "B" give "(A) [B]".
        bool cancel = static_cast<long>(i) == cancelIndex_;
        out += " " + std::string(cancel ? "(" : "[") + buttons_[i] + (cancel ? ")" : "]");
    }
    return out;
}

const std::vector<std::shared_ptr<AlertView>>& AlertView::shownAlerts() {
    return record().shown;
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    // Returned by copy, so callers can iterate while alerts are dismissed.
    return record().onScreen;
}

std::shared_ptr<AlertView> AlertView::frontAlert() {
    auto& on = record().onScreen;
    return on.empty() ? nullptr : on.back();
}

void AlertView::resetRecord() {
    // Moving the list into a local keeps each alert alive while visible_ is cleared. clear() then
    // gives the moved-from vector a known empty state.
    auto on = std::move(record().onScreen);
    record().onScreen.clear();
    for (auto& a : on)
        a->visible_ = false;
    record().shown.clear();
}

}  // namespace platform::ui
