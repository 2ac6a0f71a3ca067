/*
 * Reads an HTML string with index scans, not a tree: helpers find tags and their closers by name
 * without case, split a tag's attributes, decode character references and strip markup down to
 * text. parse makes separate passes over the whole page for the title, the shown lines, the links,
 * the forms and the fields, each starting again at position 0. Fields are gathered one tag name at
 * a time, then sorted by where they start. Each field is tied to a form through the spans the
 * forms pass records, so that pass must run before the fields pass.
 */
#include "platform/ui/HtmlPage.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::ui {
namespace {

// Casts through unsigned char so bytes above 0x7F, as in UTF-8 text, never reach tolower as
// negative values.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only the text side is lowered, so prefix must already be lower case; callers pass lower-case
// names such as "title" or "</form". A prefix running past the end of the text gives false.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (at + prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[at + i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

/// Where `<name` opens a tag at or after `from` (the name must end there), or npos.
std::size_t findTag(std::string_view html, std::string_view name, std::size_t from) {
    for (std::size_t at = html.find('<', from); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (startsWithNoCase(html, at + 1, name)) {
            std::size_t end = at + 1 + name.size();
            // For name "a": "<a href=x>" and "<A>" match, "<abbr>" does not, and a name ending
            // exactly at the end of the text also counts.
            if (end >= html.size() || std::isspace(static_cast<unsigned char>(html[end])) ||
                html[end] == '>' || html[end] == '/') {
                return at;
            }
        }
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, unsigned long cp) {
    // Code points above 0x10FFFF, in the surrogate range, or zero are written as one fixed
    // three-byte sequence instead of being encoded.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) {
        out += "\xEF\xBF\xBD";
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes carry up to 11 bits: 0xE9 gives 0xC3 (0xC0|0x03) then 0xA9 (0x80|0x29).
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes below 0x10000, four above; each following byte carries six bits under a 0x80
        // marker.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// The attributes of the tag that opens at `at`; `end` is set past its '>'.
std::vector<std::pair<std::string, std::string>> attributes(std::string_view html, std::size_t at,
                                                            std::size_t& end) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = at + 1;
    // Skips the tag name: from just past '<' to the first blank or '>'.
    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') {
        ++i;
    }
    // Quoted values are consumed whole below, so this stops only at a '>' outside quotes.
    while (i < html.size() && html[i] != '>') {
        // '/' is skipped with the blanks, so a self-closing "<input x/>" adds no empty attribute.
        while (i < html.size() && (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/')) {
            ++i;
        }
        std::size_t nameStart = i;
        while (i < html.size() && html[i] != '=' && html[i] != '>' &&
               !std::isspace(static_cast<unsigned char>(html[i]))) {
            ++i;
        }
        std::string name;
        // Names are lowered so lookups such as "href" also match HREF.
        for (char c : html.substr(nameStart, i - nameStart)) {
            name += lower(c);
        }
        std::string value;
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) {
            ++i;
        }
        // An attribute without '=', such as "disabled", keeps an empty value.
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) {
                ++i;
            }
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char quote = html[i++];
                std::size_t close = html.find(quote, i);
                // An unclosed quote takes the rest of the text as the value; i then sits at the
                // end and the outer loop stops.
                if (close == std::string_view::npos) {
                    close = html.size();
                }
                value = HtmlPage::decodeEntities(html.substr(i, close - i));
                i = close < html.size() ? close + 1 : close;
            } else {
                std::size_t start = i;
                // A bare value runs to a blank or '>': "value=a&amp;b" gives "a&b".
                while (i < html.size() && html[i] != '>' &&
                       !std::isspace(static_cast<unsigned char>(html[i]))) {
                    ++i;
                }
                value = HtmlPage::decodeEntities(html.substr(start, i - start));
            }
        }
        // An attribute with no name, as in "=x", is not kept.
        if (!name.empty()) {
            out.emplace_back(std::move(name), std::move(value));
        } else if (i < html.size() && html[i] != '>') {
            ++i;  // a stray character; move on
        }
    }
    // For a tag cut off by the end of the text, end is the text's size.
    end = i < html.size() ? i + 1 : i;
    return out;
}

// The first attribute with that name wins; a missing attribute and an empty value both give "", so
// callers cannot tell them apart.
std::string attribute(const std::vector<std::pair<std::string, std::string>>& attrs, std::string_view name) {
    for (const auto& [k, v] : attrs) {
        if (k == name) {
            return v;
        }
    }
    return {};
}

/// Text with tags removed, references decoded and runs of white space made one blank, trimmed.
std::string plainText(std::string_view html) {
    std::string raw;
    bool inTag = false;
    // Tags are dropped before references are decoded, so "&lt;b&gt;" survives as the text "<b>".
    for (char c : html) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            raw += c;
        }
    }
    std::string decoded = HtmlPage::decodeEntities(raw);
    std::string out;
    bool blank = false;
    // blank turns true only after some text, and a trailing run never writes its blank: "  a \n b
    // " gives "a b".
    for (char c : decoded) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
        } else {
            if (blank) {
                out += ' ';
            }
            blank = false;
            out += c;
        }
    }
    return out;
}

// Only the prefix "</name" is compared; the character after the name is not checked. The position
// of its '<' is returned.
std::size_t findClose(std::string_view html, std::string_view name, std::size_t from) {
    std::string close = "</" + std::string(name);
    for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        if (startsWithNoCase(html, at, close)) {
            return at;
        }
    }
    return std::string_view::npos;
}

/// The shown text of `html` split into blocks (see `HtmlPage::lines`).
std::vector<std::string> shownLines(std::string_view html) {
    static const std::string_view kHidden[] = {"head", "script", "style", "title", "select", "textarea"};
    // Tags, opening or closing, that end the block being gathered; "br" and "hr" end one with no
    // closer.
    static const std::string_view kBlocks[] = {
        "p",  "div",   "br",   "h1", "h2", "h3", "h4",      "h5",     "h6",     "li",    "tr",    "ul",
        "ol", "table", "form", "hr", "dt", "dd", "section", "header", "footer", "label", "button"};
    std::vector<std::string> out;
    std::string block;
    // Blocks that strip to nothing, such as "<p> </p>", are not kept.
    auto endBlock = [&] {
        std::string text = plainText(block);
        if (!text.empty())
            out.push_back(std::move(text));
        block.clear();
    };
    std::size_t i = 0;
    while (i < html.size()) {
        // Only text between tags reaches block; every tag is stepped over below.
        if (html[i] != '<') {
            block += html[i++];
            continue;
        }
        // The name starts one past '<', or two past it after '/': "</LI>" gives the name "li" and
        // closing true.
        std::size_t nameStart = i + 1 + (i + 1 < html.size() && html[i + 1] == '/' ? 1 : 0);
        std::size_t nameEnd = nameStart;
        // The name is the letter-and-digit run, so "<!--" gives an empty name that matches neither
        // list and is stepped over.
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        std::string name;
        for (char c : html.substr(nameStart, nameEnd - nameStart))
            name += lower(c);
        const bool closing = nameStart == i + 2;
        std::size_t tagEnd = html.find('>', i);
        // A '<' with no later '>' ends the scan; the text from it on is not added to block.
        if (tagEnd == std::string_view::npos)
            break;
        // Only an opening hidden tag skips: "<script>x</script>" is jumped over from past its '>'
        // to past the closer's '>'.
        if (!closing && std::find(std::begin(kHidden), std::end(kHidden), name) != std::end(kHidden)) {
            // Skip to the end of the hidden element (or of the page).
            std::size_t close = findClose(html, name, tagEnd + 1);
            // With no closer the rest of the page is hidden; a closer with no '>' after it also
            // moves i to the end.
            i = close == std::string_view::npos ? html.size() : html.find('>', close);
            i = i == std::string_view::npos ? html.size() : i + 1;
            // Text gathered before the hidden element becomes its own block.
            endBlock();
            continue;
        }
        if (std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks))
            endBlock();
        i = tagEnd + 1;
    }
    endBlock();
    return out;
}

}  // namespace

std::string HtmlPage::decodeEntities(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // The ';' must lie within 10 characters of '&'; otherwise only '&' is written and scanning
        // goes on with the next character.
        std::size_t semi = text.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string_view ref = text.substr(i + 1, semi - i - 1);
        std::optional<std::string> replacement;
        // A lone "#" is not taken as numeric; it falls to the name table, which does not match it.
        if (ref.size() > 1 && ref[0] == '#') {
            bool hex = ref[1] == 'x' || ref[1] == 'X';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            // "&#;" and "&#x;" have no digits and stay as written.
            bool ok = !digits.empty();
            for (char c : digits) {
                // A non-digit in a decimal reference, or a non-hex letter in a hex one, fails the
                // whole reference.
                int d = std::isdigit(static_cast<unsigned char>(c))           ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c)) ? lower(c) - 'a' + 10
                                                                              : -1;
                // The limit is checked before each digit: "&#x110000;" passes it only on its last
                // digit and is decoded to the fixed sequence, while one more digit would fail the
                // reference and leave it as written.
                if (d < 0 || cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            }
            if (ok) {
                replacement.emplace();
                appendUtf8(*replacement, cp);
            }
        } else {
            // Names match with case, so "&AMP;" stays as written.
            for (const auto& [name, value] : kNamed) {
                if (ref == name) {
                    replacement = std::string(value);
                }
            }
        }
        // On success i jumps to ';' and the loop's ++i resumes after it; on failure only '&' is
        // written and the reference's text follows as plain characters.
        if (replacement) {
            out += *replacement;
            i = semi;
        } else {
            out += '&';
        }
    }
    return out;
}

HtmlPage HtmlPage::parse(std::string_view html) {
    HtmlPage page;
    // The first title tag wins; its text runs to "</title" or, with no closer, to the end of the
    // page.
    if (auto at = findTag(html, "title", 0); at != std::string_view::npos) {
        std::size_t contentStart = html.find('>', at);
        if (contentStart != std::string_view::npos) {
            std::size_t close = findClose(html, "title", contentStart);
            page.title = plainText(html.substr(contentStart + 1, close == std::string_view::npos
                                                                     ? std::string_view::npos
                                                                     : close - contentStart - 1));
        }
    }
    page.lines = shownLines(html);
    // Each search restarts one past the last match, so every a tag is visited in page order.
    for (std::size_t at = findTag(html, "a", 0); at != std::string_view::npos;
         at = findTag(html, "a", at + 1)) {
        std::size_t end = 0;
        auto attrs = attributes(html, at, end);
        std::string href = attribute(attrs, "href");
        // Anchors without an href, or with an empty one, are left out.
        if (href.empty()) {
            continue;
        }
        std::size_t close = findClose(html, "a", end);
        // With no closer the link's text is empty.
        std::string_view inner = html.substr(end, close == std::string_view::npos ? 0 : close - end);
        page.links.push_back(Link{plainText(inner), href});
    }
    // Forms by where they open and close; a form left open runs to the end of the page.
    std::vector<std::pair<std::size_t, std::size_t>> formSpans;
    // Forms are recorded in page order, so an index into formSpans is also the index into
    // page.forms and becomes Field::form.
    for (std::size_t at = findTag(html, "form", 0); at != std::string_view::npos;
         at = findTag(html, "form", at + 1)) {
        std::size_t end = 0;
        auto attrs = attributes(html, at, end);
        std::string method;
        for (char c : attribute(attrs, "method")) {
            method += lower(c);
        }
        page.forms.push_back(Form{attribute(attrs, "action"), method == "post" ? "POST" : "GET"});
        std::size_t close = findClose(html, "form", end);
        formSpans.emplace_back(at, close == std::string_view::npos ? html.size() : close);
    }
    auto formAt = [&](std::size_t at) {
        // The innermost (last opened) form that holds the position; nested forms are not valid HTML.
        long form = -1;
        // A position is inside a form when the form's '<' is before it and its closer after it;
        // later spans overwrite earlier ones.
        for (std::size_t i = 0; i < formSpans.size(); ++i) {
            if (formSpans[i].first < at && at < formSpans[i].second) {
                form = static_cast<long>(i);
            }
        }
        return form;
    };
    std::vector<std::pair<std::size_t, Field>> found;
    // Each tag name is scanned on its own, so found is grouped by tag until the sort below.
    for (std::string_view tag : {"input", "select", "textarea", "button"}) {
        for (std::size_t at = findTag(html, tag, 0); at != std::string_view::npos;
             at = findTag(html, tag, at + 1)) {
            std::size_t end = 0;
            auto attrs = attributes(html, at, end);
            Field field{std::string(tag), attribute(attrs, "type"), attribute(attrs, "name"),
                        attribute(attrs, "value"), -1};
            // An input without a type counts as text.
            if (tag == "input" && field.type.empty()) {
                field.type = "text";
            }
            // A textarea's value is its decoded inner text, blanks kept; with no closer it is
            // empty.
            if (tag == "textarea") {
                std::size_t close = findClose(html, "textarea", end);
                field.value =
                    decodeEntities(html.substr(end, close == std::string_view::npos ? 0 : close - end));
            }
            // A button defaults to submit and, with no value attribute, takes its collapsed text,
            // so a button written <button>Go</button> has value "Go".
            if (tag == "button") {
                if (field.type.empty()) {
                    field.type = "submit";
                }
                if (field.value.empty()) {
                    std::size_t close = findClose(html, "button", end);
                    field.value =
                        plainText(html.substr(end, close == std::string_view::npos ? 0 : close - end));
                }
            }
            field.form = formAt(at);
            found.emplace_back(at, std::move(field));
        }
    }
    // In the order the page shows them.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, field] : found) {
        page.fields.push_back(std::move(field));
    }
    return page;
}

}  // namespace platform::ui
