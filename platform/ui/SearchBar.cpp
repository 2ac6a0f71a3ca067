#include "platform/ui/SearchBar.h"

#include "platform/ui/Utf8Text.h"

namespace platform::ui {

std::shared_ptr<SearchBar> SearchBar::create(const Rect& frame) {
    return std::make_shared<SearchBar>(frame);
}

SearchBar::SearchBar(const Rect& frame) : View(frame) {}

bool SearchBar::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (delegate != nullptr && !delegate->searchBarShouldBeginEditing(*this))
        return false;
    return View::becomeFirstResponder();
}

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
    return becomeFirstResponder() && isFirstResponder();
}

bool SearchBar::edit(TextRange range, const std::string& replacement) {
    if (delegate != nullptr && !delegate->shouldChangeTextInRange(*this, range, replacement))
        return false;
    text_.replace(range, replacement);
    if (delegate != nullptr)
        delegate->textDidChange(*this, text_.string());
    return true;
}

bool SearchBar::typeText(std::string_view typed) {
    if (!isFirstResponder() && !becomeFirstResponder())
        return false;
    auto keep = sharedView();
    for (char32_t c : Utf8Text::codePoints(typed)) {
        if (!isFirstResponder())
            break;
        if (c == '\n') {
            pressSearch();
            continue;
        }
        if (!keyboardHasKey(keyboardType, c))
            continue;
        edit(TextRange{text_.utf16Length(), 0}, Utf8Text::encode(c));
    }
    return true;
}

void SearchBar::deleteBackward() {
    if (!isFirstResponder())
        return;
    const auto last = text_.lastCharacter();
    if (!last)
        return;
    edit(*last, std::string());
}

void SearchBar::pressSearch() {
    if (!isFirstResponder())
        return;
    if (delegate != nullptr)
        delegate->searchBarSearchButtonClicked(*this);
}

bool SearchBar::tapCancelButton() {
    if (!showsCancelButton || !isVisible())
        return false;
    if (delegate != nullptr)
        delegate->searchBarCancelButtonClicked(*this);
    return true;
}

Size SearchBar::sizeThatFits(Size size) const {
    return Size{size.width > 0 ? size.width : 320, 44};
}

std::string SearchBar::describe() const {
    std::string out = className() + " \"" + text_.string() + "\"";
    if (text_.empty() && !placeholder.empty())
        out += " placeholder \"" + placeholder + "\"";
    if (isEditing())
        out += " editing";
    return out;
}

}  // namespace platform::ui
