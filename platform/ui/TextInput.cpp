/*
 * Does the key-by-key typing that text inputs share. It checks editing state through the view it
 * belongs to, and leaves three things to its Owner: the permission for each change, the report
 * after it, and the meaning of the return key. Each typed code point becomes one edit at the end
 * of the text.
 */
#include "platform/ui/TextInput.h"

#include "platform/ui/Utf8Text.h"
#include "platform/ui/View.h"

namespace platform::ui {

bool TextInput::typeText(std::string_view typed, KeyboardType keyboard) {
    if (!view_.isFirstResponder() && !view_.becomeFirstResponder())
        return false;
    // A delegate call may free the input's screen: the input stays until the typing is over.
    auto keep = view_.sharedView();
    for (char32_t c : Utf8Text::codePoints(typed)) {
        // A delegate call may end editing; stop typing then.
        if (!view_.isFirstResponder())
            break;
        // When the owner takes the return key, "\n" is consumed. Otherwise it falls through and,
        // if the keyboard has that key, is typed as a new line.
        if (c == '\n' && owner_.pressReturnKey())
            continue;
        if (!keyboardHasKey(keyboard, c))
            continue;
        // Appends at the end, with the location counted in UTF-16 units: after "a😀" it is 3.
        edit(TextRange{text_.utf16Length(), 0}, Utf8Text::encode(c));
    }
    // Still true when keys were dropped or typing stopped early; false only when editing could not
    // begin.
    return true;
}

void TextInput::deleteBackward() {
    if (!view_.isFirstResponder())
        return;
    const auto last = text_.lastCharacter();
    // Empty text: the delete key does nothing and asks no delegate.
    if (!last)
        return;
    edit(*last, std::string());
}

bool TextInput::edit(TextRange range, const std::string& replacement) {
    if (!owner_.shouldChangeText(range, replacement))
        return false;
    text_.replace(range, replacement);
    owner_.textDidChange();
    return true;
}

void TextInput::clearAsChange() {
    text_.clear();
    owner_.textDidChange();
}

std::string TextInput::describe(const std::string& className, const std::string& placeholder) const {
    std::string out = className + " \"" + text_.string() + "\"";
    if (text_.empty() && !placeholder.empty())
        out += " placeholder \"" + placeholder + "\"";
    if (view_.isFirstResponder())
        out += " editing";
    return out;
}

}  // namespace platform::ui
