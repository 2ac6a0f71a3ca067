#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A multi-line text input, operated like a text field (`tap`, `typeText`, `deleteBackward`; "\n"
/// types a new line). Order of calls:
/// - begin: `textViewShouldBeginEditing`, first responder, `textViewDidBeginEditing`,
///   "UITextViewTextDidBeginEditingNotification", then the keyboard's will-show;
/// - each key: `shouldChangeTextInRange`, the text changes, `textViewDidChange`,
///   "UITextViewTextDidChangeNotification";
/// - end: `textViewShouldEndEditing` (unless forced), `textViewDidEndEditing`,
///   "UITextViewTextDidEndEditingNotification", then the keyboard's will-hide.
/// `setText` in code calls no delegate and posts nothing. The delegate is not owned.
class TextView : public View, private TextInput::Owner {
  public:
    static constexpr std::string_view TextDidBeginEditingNotification =
        "UITextViewTextDidBeginEditingNotification";
    static constexpr std::string_view TextDidChangeNotification = "UITextViewTextDidChangeNotification";
    static constexpr std::string_view TextDidEndEditingNotification =
        "UITextViewTextDidEndEditingNotification";

    static std::shared_ptr<TextView> create(const Rect& frame = {});
    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return input_.string(); }
    virtual void setText(std::string text) { input_.assign(std::move(text)); }
    Font font = Font::systemFontOfSize(12);
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Natural;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool editable = true;
    std::shared_ptr<View> inputAccessoryView;
    TextViewDelegate* delegate = nullptr;

    bool isEditing() const { return isFirstResponder(); }
    bool tap();
    bool typeText(std::string_view text);
    void deleteBackward();

    bool canBecomeFirstResponder() const override { return editable; }
    bool showsKeyboard() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    std::string className() const override { return "TextView"; }
    std::string displayText() const override { return input_.string(); }
    std::string describe() const override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;

    TextInput input_{*this, *this};
};

}  // namespace platform::ui
