/*
 * Builds a page by appending escaped HTML fragments to `body_` in the order the methods are
 * called. `render` wraps that body in a full document whose title is escaped, and it can be called
 * at any point without changing the page.
 */
#include "tools/backend/HtmlPage.h"

namespace vomo::tools {

HtmlPage::HtmlPage(std::string title) : title_(std::move(title)) {}

std::string HtmlPage::escape(std::string_view text) {
    std::string out;
    // Reserving the input's size covers text with nothing to escape; each replacement only grows
    // the string further.
    out.reserve(text.size());
    // Each of the five characters that end a tag or an attribute value is replaced, so `a<b "c"`
    // becomes `a&lt;b &quot;c&quot;`.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

void HtmlPage::heading(std::string_view text) {
    body_ += "<h1>" + escape(text) + "</h1>\n";
}

void HtmlPage::paragraph(std::string_view text) {
    body_ += "<p>" + escape(text) + "</p>\n";
}

void HtmlPage::error(std::string_view text) {
    body_ += "<p class=\"error\">" + escape(text) + "</p>\n";
}

void HtmlPage::link(std::string_view text, std::string_view href) {
    body_ += "<p><a href=\"" + escape(href) + "\">" + escape(text) + "</a></p>\n";
}

void HtmlPage::form(std::string_view action, const std::vector<Field>& fields, std::string_view submitLabel) {
    body_ += "<form method=\"post\" action=\"" + escape(action) + "\">\n";
    for (const auto& field : fields) {
        // A hidden field carries only its name and value: it gets no label and no placeholder.
        if (field.type == "hidden") {
            body_ += "<input type=\"hidden\" name=\"" + escape(field.name) + "\" value=\"" +
                     escape(field.value) + "\">\n";
            continue;
        }
        // The label again as the placeholder: an empty field says what goes in it, not its form name.
        body_ += "<label>" + escape(field.label) + " <input type=\"" + escape(field.type) + "\" name=\"" +
                 escape(field.name) + "\" value=\"" + escape(field.value) + "\" placeholder=\"" +
                 escape(field.label) + "\"></label>\n";
    }
    body_ += "<button type=\"submit\">" + escape(submitLabel) + "</button>\n</form>\n";
}

// `body_` goes in unescaped because every fragment was already escaped when it was added.
std::string HtmlPage::render() const {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(title_) +
           "</title>\n</head>\n<body>\n" + body_ + "</body>\n</html>\n";
}

}  // namespace vomo::tools
