#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/EditableText.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextRange.h"

namespace platform::ui {

class View;

/// The typing a text field, a search bar and a text view share: their text, and the keys a shopper (a
/// test, the driver) presses on it. The input view owns it as a member and answers, as its `Owner`, what
/// differs between them: which delegate is asked before a change, who hears of it, what the return key
/// does. Beginning and ending editing stay with each input: each asks and tells its own delegate, and only
/// the text field is a control that sends editing events.
class TextInput {
  public:
    class Owner {
      public:
        /// Whether the delegate lets `range` become `replacement` (true without a delegate).
        virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
        /// Tells the delegate and the observers that the text changed.
        virtual void textDidChange() = 0;
        /// The return key, pressed while editing. False when the input has none and types a new line.
        virtual bool pressReturnKey() { return false; }

      protected:
        ~Owner() = default;
    };

    /// `view` is the input view itself; both outlive this object, which is their member.
    TextInput(View& view, Owner& owner) : view_(view), owner_(owner) {}
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    const std::string& string() const { return text_.string(); }
    bool empty() const { return text_.empty(); }
    /// Sets the text as code does: no delegate is asked or told.
    void assign(std::string text) { text_.assign(std::move(text)); }

    /// Types `typed` key by key at the end of the text, beginning editing first when needed; keys
    /// `keyboard` does not have are skipped, and typing stops once editing has ended (a delegate call
    /// may end it). Returns false when the input could not begin editing.
    bool typeText(std::string_view typed, KeyboardType keyboard);
    /// The delete key while editing: the last character goes, when the delegate lets it.
    void deleteBackward();
    /// Replaces `range` by `replacement` as a keystroke. Returns whether the delegate let it through.
    bool edit(TextRange range, const std::string& replacement);
    /// Empties the text as a change, without asking the delegate (the caller asked already).
    void clearAsChange();

    /// `className "text"`, with the placeholder while the text is empty and "editing" while it edits.
    std::string describe(const std::string& className, const std::string& placeholder = {}) const;

  private:
    View& view_;
    Owner& owner_;
    EditableText text_;
};

}  // namespace platform::ui
