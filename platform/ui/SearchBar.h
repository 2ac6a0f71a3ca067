#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A search field with an optional cancel button. Operated like a text field: `tap` begins editing
/// (asking `searchBarShouldBeginEditing`, then `searchBarTextDidBeginEditing` and the keyboard),
/// `typeText` types key by key (`shouldChangeTextInRange`, then `textDidChange`), `pressSearch` is the
/// keyboard's search key, `tapCancelButton` the cancel button (only while it shows). `setText` in code
/// calls no delegate. The delegate is not owned.
class SearchBar : public View, private TextInput::Owner {
  public:
    enum class Style { Default, Prominent, Minimal };

    static std::shared_ptr<SearchBar> create(const Rect& frame = {});
    explicit SearchBar(const Rect& frame = {});

    const std::string& text() const { return input_.string(); }
    void setText(std::string text) { input_.assign(std::move(text)); }
    std::string placeholder;
    bool showsCancelButton = false;
    Style searchBarStyle = Style::Default;
    bool translucent = true;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    KeyboardType keyboardType = KeyboardType::Default;
    SearchBarDelegate* delegate = nullptr;

    bool isEditing() const { return isFirstResponder(); }
    bool tap();
    bool typeText(std::string_view text);
    void deleteBackward();
    void pressSearch();
    /// Returns false when no cancel button shows.
    bool tapCancelButton();

    bool canBecomeFirstResponder() const override { return true; }
    bool showsKeyboard() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    /// The present width (or 320 when none) by the platform's bar height of 44.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "SearchBar"; }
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
