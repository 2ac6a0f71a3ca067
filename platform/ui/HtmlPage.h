#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

/// What the web view reads from a loaded page for the app and the terminal driver: the document title,
/// the links, the forms and their fields. A forgiving scan, not a browser: tags are found by name without
/// case, attribute values may be quoted with ' or " or bare, character references are decoded, and malformed
/// markup yields whatever could be read, never an error.
struct HtmlPage {
    struct Link {
        std::string text;  // the link's visible text, tags removed, blanks collapsed
        std::string href;  // as written in the page (not resolved)
    };
    struct Field {
        std::string tag;  // "input", "select", "textarea" or "button"
        std::string type;
        std::string name;
        std::string value;  // a button's value, else its text
        long form = -1;     // the index of the form it is in, -1 when outside every form
    };
    struct Form {
        std::string action;  // as written in the page (not resolved); empty means the page's own address
        std::string method;  // "GET" or "POST" (anything but post, in any case, is GET)
    };

    std::string title;
    /// The text the page shows, one entry per block (paragraph, heading, list item, table row, line
    /// break...): tags removed, references decoded, blanks collapsed, empty blocks left out. The head,
    /// scripts and styles show nothing.
    std::vector<std::string> lines;
    std::vector<Link> links;
    std::vector<Form> forms;
    std::vector<Field> fields;

    static HtmlPage parse(std::string_view html);
    /// Decodes the common named references and numeric ones (&#38; &#x26;) to UTF-8.
    static std::string decodeEntities(std::string_view text);
};

}  // namespace platform::ui
