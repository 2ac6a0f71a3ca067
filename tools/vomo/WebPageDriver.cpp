/*
 * Acts on the front-most web view, found through ScreenDriver. `current` compares the view and its
 * address with `page_` and `url_`, and clears the pending values in `filled_` when either has
 * changed. `fill` records a value after checking that the field exists, `submit` picks a form and
 * hands it those values, `follow` navigates to a link, and `describe` turns the page into text,
 * showing pending values in place of the page's own.
 */
#include "tools/vomo/WebPageDriver.h"

#include <algorithm>

#include "platform/ui/ScreenDriver.h"
#include "platform/ui/WebView.h"

namespace vomo::tools {

using platform::ui::HtmlPage;
using platform::ui::ScreenDriver;
using platform::ui::WebView;

namespace {

// Buttons are never filled; describe shows them in brackets, and submit matches them by their
// value.
bool isButton(const HtmlPage::Field& field) {
    return field.tag == "button" || field.type == "submit" || field.type == "button" ||
           field.type == "reset" || field.type == "image";
}

}  // namespace

WebView* WebPageDriver::frontWebView() {
    // The lambda's pointer converts to bool to select web views; the result is cast back to reach
    // the WebView.
    return dynamic_cast<WebView*>(
        ScreenDriver::findView([](const platform::ui::View& v) { return dynamic_cast<const WebView*>(&v); }));
}

WebView* WebPageDriver::current() {
    WebView* web = frontWebView();
    // The same view at a new address counts as a new page too, so after a submit navigates, the
    // old values are dropped.
    if (web != page_ || (web != nullptr && web->currentUrl() != url_)) {
        filled_.clear();
        page_ = web;
        url_ = web != nullptr ? web->currentUrl() : std::string();
    }
    return web;
}

std::optional<std::string> WebPageDriver::fill(const std::string& name, const std::string& value) {
    WebView* web = current();
    if (web == nullptr)
        return "no web page on screen";
    const auto& fields = web->formFields();
    const bool known = std::any_of(fields.begin(), fields.end(), [&](const HtmlPage::Field& f) {
        // Only fields that belong to a form (form index 0 or more) and are not buttons can be
        // filled.
        return f.name == name && f.form >= 0 && !isButton(f);
    });
    if (!known)
        return "the page has no form field \"" + name + "\"";
    // Filling the same name again replaces its value and keeps the place of the first fill.
    auto it = std::find_if(filled_.begin(), filled_.end(), [&](const auto& v) { return v.first == name; });
    if (it != filled_.end()) {
        it->second = value;
    } else {
        filled_.emplace_back(name, value);
    }
    return std::nullopt;
}

std::optional<std::string> WebPageDriver::submit(const std::string& button) {
    WebView* web = current();
    if (web == nullptr)
        return "no web page on screen";
    if (web->forms().empty())
        return "the page has no form";
    long form = -1;
    for (const auto& field : web->formFields()) {
        if (field.form < 0)
            continue;
        // Without a button, the first form field in page order whose name was filled picks the
        // form; with one, the first button whose value equals `button` does.
        const bool pick =
            button.empty()
                ? std::any_of(filled_.begin(), filled_.end(),
                              [&](const auto& v) { return v.first == field.name && !isButton(field); })
                : isButton(field) && field.value == button;
        if (pick) {
            form = field.form;
            break;
        }
    }
    if (form < 0 && !button.empty())
        return "the page has no button \"" + button + "\"";
    // With no filled field matched and no button named, form 0 is used only when the page has
    // exactly one form.
    if (form < 0) {
        if (web->forms().size() > 1)
            return "the page has several forms: name the button to press";
        form = 0;
    }
    // The values are copied and cleared before submitting, so they are gone even when the submit
    // fails.
    auto values = filled_;
    filled_.clear();
    if (!web->submitForm(static_cast<std::size_t>(form), values))
        return "the form could not be submitted";
    return std::nullopt;
}

std::optional<std::string> WebPageDriver::follow(const std::string& text) {
    WebView* web = current();
    if (web == nullptr)
        return "no web page on screen";
    const auto& links = web->links();
    auto it =
        std::find_if(links.begin(), links.end(), [&](const HtmlPage::Link& l) { return l.text == text; });
    // Link text is tried first; the address is only a fallback when no text matches.
    if (it == links.end())
        it =
            std::find_if(links.begin(), links.end(), [&](const HtmlPage::Link& l) { return l.href == text; });
    if (it == links.end())
        return "the page has no link \"" + text + "\"";
    // The address is copied first, so it does not depend on the link list while the page
    // navigates.
    const std::string href = it->href;
    web->navigate(href);
    return std::nullopt;
}

std::string WebPageDriver::describe() {
    WebView* web = current();
    if (web == nullptr)
        return {};
    // The title comes from evaluating document.title in the page.
    std::string out = "Web page \"" + web->stringByEvaluatingJavaScriptFromString("document.title") + "\" " +
                      web->currentUrl() + (web->isLoading() ? " (loading)" : "") + "\n";
    for (const auto& line : web->textLines())
        out += "  | " + line + "\n";
    for (const auto& link : web->links())
        out += "  link \"" + link.text + "\" -> " + link.href + "\n";
    for (std::size_t i = 0; i < web->forms().size(); ++i) {
        const auto& form = web->forms()[i];
        out += "  form " + form.method + " " +
               (form.action.empty() ? std::string("(this page)") : form.action) + "\n";
        for (const auto& field : web->formFields()) {
            // Each form lists only its own fields, matched by index; hidden fields are left out.
            if (field.form != static_cast<long>(i) || field.type == "hidden")
                continue;
            if (isButton(field)) {
                out += "    [" + field.value + "]\n";
                continue;
            }
            std::string value = field.value;
            // A pending filled value replaces the page's value; when a name appears more than
            // once, the last match wins.
            for (const auto& [name, filled] : filled_) {
                if (name == field.name)
                    value = filled;
            }
            const std::string kind = field.tag == "input" ? field.type : field.tag;
            // A password is shown as one '*' per byte of its value.
            out += "    " + field.name + " (" + kind + ") = \"" +
                   (field.type == "password" ? std::string(value.size(), '*') : value) + "\"\n";
        }
    }
    return out;
}

}  // namespace vomo::tools
