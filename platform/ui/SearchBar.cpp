/*
 * Routes first-responder changes and TextInput's callbacks to the optional delegate; with no
 * delegate, every question is answered yes. Editing is the same as being first responder: becoming
 * or resigning it asks the delegate first, and the did-become and did-resign hooks report the
 * outcome. TextInput holds the text and calls back through the private Owner overrides.
 */
#include "platform/ui/SearchBar.h"

namespace platform::ui {

std::shared_ptr<SearchBar> SearchBar::create(const Rect& frame) {
    return std::make_shared<SearchBar>(frame);
}

SearchBar::SearchBar(const Rect& frame) : View(frame) {}

// An editing bar returns true without asking the delegate again.
bool SearchBar::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (delegate != nullptr && !delegate->searchBarShouldBeginEditing(*this))
        return false;
    return View::becomeFirstResponder();
}

// A bar that is not editing has nothing to end, so the delegate is not asked.
bool SearchBar::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    if (delegate != nullptr && !delegate->searchBarShouldEndEditing(*this))
        return false;
    return View::resignFirstResponder();
}

void SearchBar::didBecomeFirstResponder() {
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::didResignFirstResponder() {
    auto keep = sharedView();
    if (delegate != nullptr)
        delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::tap() {
    if (!userInteractionEnabled || !isVisible())
        return false;
    // True only if the bar ends up editing, since the delegate or the base class may refuse.
    return becomeFirstResponder() && isFirstResponder();
}

bool SearchBar::shouldChangeText(TextRange range, const std::string& replacement) {
    return delegate == nullptr || delegate->shouldChangeTextInRange(*this, range, replacement);
}

void SearchBar::textDidChange() {
    if (delegate != nullptr)
        delegate->textDidChange(*this, input_.string());
}

// The return key acts as the search key and always counts as handled.
bool SearchBar::pressReturnKey() {
    pressSearch();
    return true;
}

bool SearchBar::typeText(std::string_view typed) {
    return input_.typeText(typed, keyboardType);
}

void SearchBar::deleteBackward() {
    input_.deleteBackward();
}

void SearchBar::pressSearch() {
    if (!isFirstResponder())
        return;
    if (delegate != nullptr)
        delegate->searchBarSearchButtonClicked(*this);
}

// The cancel button reports to the delegate but does not itself end editing or clear the text.
bool SearchBar::tapCancelButton() {
    if (!showsCancelButton || !isVisible())
        return false;
    if (delegate != nullptr)
        delegate->searchBarCancelButtonClicked(*this);
    return true;
}

Size SearchBar::sizeThatFits(Size size) const {
    // A width of zero or less becomes 320, so a zero size gives 320 by 44.
    return Size{size.width > 0 ? size.width : 320, 44};
}

std::string SearchBar::describe() const {
    return input_.describe(className(), placeholder);
}

}  // namespace platform::ui
