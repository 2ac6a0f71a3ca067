#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class WebView;
}

namespace vomo::tools {

/// The shopper's hands on the web page on screen (the front-most web view): it fills form fields, submits
/// a form and follows links, and describes the page for the screen print. Filled values wait here until
/// the form is submitted; they are forgotten when another page comes up. Every operation answers an error
/// text, or nothing when it worked.
class WebPageDriver {
  public:
    /// The front-most web view on screen, or null.
    static platform::ui::WebView* frontWebView();

    std::optional<std::string> fill(const std::string& name, const std::string& value);
    /// Submits the form that holds the filled fields; `button` (a submit button's text) picks a form
    /// instead. A page with one form needs neither.
    std::optional<std::string> submit(const std::string& button);
    /// Follows the link whose text is `text` (else the one whose address is `text`).
    std::optional<std::string> follow(const std::string& text);

    /// The page as text: title and address, its shown text, links, then each form with its fields (filled
    /// values shown) and buttons. Empty when no web view is on screen.
    std::string describe();

  private:
    /// The web view on screen; forgets filled values of a page no longer shown.
    platform::ui::WebView* current();

    const platform::ui::WebView* page_ = nullptr;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> filled_;
};

}  // namespace vomo::tools
