#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"

namespace platform::ui {

/// A one-line text input. Tests and the driver operate it as a shopper does: `tap` (or
/// `becomeFirstResponder`) begins editing, `typeText` types key by key, `pressReturn` and `clear` use
/// the keys of those names, and resigning first responder (or `endEditing` on a view around it) ends
/// editing. Setting `setText` in code calls no delegate and posts nothing, as on the platform.
///
/// Order of calls:
/// - begin: `textFieldShouldBeginEditing` (false: nothing happens), first responder,
///   `textFieldDidBeginEditing`, editing-did-begin actions, "UITextFieldTextDidBeginEditingNotification",
///   then the keyboard's will-show when it was down;
/// - each key: `shouldChangeCharactersInRange` (false: the key is dropped), the text changes,
///   editing-changed actions, "UITextFieldTextDidChangeNotification";
/// - end: `textFieldShouldEndEditing` (false: editing goes on, unless forced), `textFieldDidEndEditing`,
///   editing-did-end actions, "UITextFieldTextDidEndEditingNotification", then the keyboard's will-hide
///   unless another field took over. All of it runs before the call that ended editing returns.
///
/// The delegate is not owned; whoever sets it clears it before it goes.
class TextField : public Control, private TextInput::Owner {
  public:
    static constexpr std::string_view TextDidBeginEditingNotification =
        "UITextFieldTextDidBeginEditingNotification";
    static constexpr std::string_view TextDidChangeNotification = "UITextFieldTextDidChangeNotification";
    static constexpr std::string_view TextDidEndEditingNotification =
        "UITextFieldTextDidEndEditingNotification";

    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    static std::shared_ptr<TextField> create(const Rect& frame = {});
    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return input_.string(); }
    void setText(std::string text) { input_.assign(std::move(text)); }
    std::string placeholder;
    Font font = Font::systemFontOfSize(17);
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Natural;
    BorderStyle borderStyle = BorderStyle::None;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    bool secureTextEntry = false;
    ViewMode clearButtonMode = ViewMode::Never;
    /// The bar shown above the keyboard while this field edits.
    std::shared_ptr<View> inputAccessoryView;
    /// A view shown in place of the keyboard.
    std::shared_ptr<View> inputView;
    std::shared_ptr<View> leftView;
    ViewMode leftViewMode = ViewMode::Never;
    std::shared_ptr<View> rightView;
    ViewMode rightViewMode = ViewMode::Never;
    TextFieldDelegate* delegate = nullptr;

    bool isEditing() const { return isFirstResponder(); }

    /// A tap begins editing. Returns whether the field is now editing.
    bool tap() override;
    /// Types `text` key by key, beginning editing first when needed; "\n" presses return. Returns false
    /// when the field could not begin editing.
    bool typeText(std::string_view text);
    /// The delete key: removes the last character (asking the delegate first).
    void deleteBackward();
    /// The return key: asks `textFieldShouldReturn`; when it agrees, sends editing-did-end-on-exit.
    void pressReturn();
    /// The clear button: asks `textFieldShouldClear`, then empties the text as a change.
    void clear();

    /// The rectangles text, editing text and placeholder are drawn in (subclasses inset them).
    virtual Rect textRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    /// Whether the edit menu may offer `action` ("copy:", "paste:", ...).
    virtual bool canPerformAction(const std::string& /*action*/) const { return true; }

    bool canBecomeFirstResponder() const override;
    bool showsKeyboard() const override { return inputView == nullptr; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    std::string className() const override { return "TextField"; }
    std::string displayText() const override { return input_.string(); }
    std::string describe() const override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    bool shouldChangeText(TextRange range, const std::string& replacement) override;
    void textDidChange() override;
    bool pressReturnKey() override;

    TextInput input_{*this, *this};
};

}  // namespace platform::ui
