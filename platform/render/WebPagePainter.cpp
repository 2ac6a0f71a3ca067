/*
 * Draws a simplified web page into a view with cairo, using either the page's picture or its HTML
 * text. blocksOf makes one left-to-right pass over the HTML. It gathers text into paragraph and
 * heading blocks, recording byte ranges for links, and turns input, button, select and textarea
 * tags into field, check and button blocks. Comments and the head, script, style and title
 * sections are skipped. paintWebPage then stacks the blocks top to bottom inside a 12-point
 * margin, advancing a running y after each one, and stops once y passes the bottom. When a page
 * picture exists, it is drawn instead of any text.
 */
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/render/Painters.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/HtmlPage.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/Utf8Text.h"
#include "platform/ui/WebView.h"

namespace platform::render {

namespace {

using ui::Color;
using ui::Rect;

/// One block of the page as it is drawn: a paragraph or heading (with its link runs), a field or a
/// button.
struct Block {
    // Text blocks come from running text; the other three kinds come from form tags. paintWebPage
    // draws each kind with its own fixed height and colours.
    enum class Kind { Text, Field, Button, Check };
    Kind kind = Kind::Text;
    // Heading level from 1 to 6 for an h1 to h6 block; 0 for plain text. It picks the font size
    // and bold face when painting.
    int heading = 0;
    std::string text;
    /// A field's text is its placeholder (or name), not a value.
    bool hint = false;
    /// Byte ranges of `text` that are links.
    std::vector<std::pair<std::size_t, std::size_t>> links;
};

// ASCII-only lowering, byte by byte, so tag and attribute names compare without regard to case;
// multi-byte UTF-8 text passes through unchanged.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The value of attribute `name` in the tag text `tag` (between '<' and '>'), quoted or bare.
std::string attribute(std::string_view tag, std::string_view name) {
    // The search runs on a lowered copy, but values are cut from the original `tag`. Both have the
    // same length, so every index is valid in either.
    const std::string lower = lowerCase(tag);
    std::size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        // A match counts only after whitespace, so looking for "name" skips the tail of
        // "data-name=". A match at index 0 is always the tag name itself.
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t i = at + name.size();
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i])))
            ++i;
        // Not followed by '=' (for example the bare attribute "checked"), or not a word start:
        // look for the next occurrence.
        if (!startsWord || i >= lower.size() || lower[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i])))
            ++i;
        // Quoted value: everything up to the matching quote, or to the end of the tag if that
        // quote is missing. For `input type="text" name=q`, asking for "type" gives "text".
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char quote = tag[i];
            const std::size_t end = tag.find(quote, i + 1);
            return ui::HtmlPage::decodeEntities(
                tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
        }
        // Bare value: runs until whitespace or '/', so for `name=q/` the result is "q".
        std::size_t end = i;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '/')
            ++end;
        return ui::HtmlPage::decodeEntities(tag.substr(i, end - i));
    }
    return {};
}

// Folds each run of whitespace into one space and drops leading and trailing whitespace. For
// example, "  a \n b " becomes "a b".
std::string collapse(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A space is queued only after some text has been written and is emitted only before
            // the next non-space character, so none can lead or trail.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Tokenizes with plain string searches, not a tree: unclosed tags are not tracked, and an
// unterminated '<' ends the scan. Text before it is still flushed.
std::vector<Block> blocksOf(std::string_view html) {
    std::vector<Block> blocks;
    Block current;
    // Characters are gathered raw so that entities are decoded and whitespace is collapsed over
    // the whole run at once.
    std::string pending;  // raw text not yet added to `current`
    bool inLink = false;
    std::size_t linkStart = 0;
    // Appends the pending run to the current block, with one space between runs. A run that is
    // empty after collapsing adds nothing, not even the space.
    auto takeText = [&] {
        std::string text = collapse(ui::HtmlPage::decodeEntities(pending));
        pending.clear();
        if (text.empty())
            return;
        if (!current.text.empty())
            current.text += ' ';
        current.text += text;
    };
    // Ends the current block. A block with no text, such as an empty p, is dropped, so runs of
    // block tags never produce empty blocks.
    auto flush = [&] {
        takeText();
        // A link still open at a block break is cut at the block's end. inLink stays set, so the
        // link carries on from offset 0 of the next block.
        if (inLink) {
            current.links.emplace_back(linkStart, current.text.size());
            linkStart = 0;
        }
        if (!current.text.empty())
            blocks.push_back(current);
        current = Block{};
    };
    // Returns the index just past the '>' of the first case-insensitive `closing` at or after
    // `from`, or the end of the HTML if there is none. The search is only for the prefix, so
    // "</style" also matches "</styles>".
    auto skipTo = [&](std::size_t from, std::string_view closing) {
        const std::string lower = lowerCase(html.substr(from));
        const std::size_t at = lower.find(closing);
        if (at == std::string::npos)
            return html.size();
        // Past the closing tag's '>'.
        const std::size_t end = html.find('>', from + at);
        return end == std::string_view::npos ? html.size() : end + 1;
    };
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        // A comment may contain '>', so it ends at "-->" rather than at the next '>'.
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', i);
        if (close == std::string_view::npos)
            break;
        // The text between '<' and '>'. The tag name is its leading alphanumerics, after any '/'
        // of a closing tag.
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        std::size_t nameEnd = 0;
        const bool closing = !tag.empty() && tag[0] == '/';
        std::size_t nameStart = closing ? 1 : 0;
        nameEnd = nameStart;
        while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd])))
            ++nameEnd;
        const std::string name = lowerCase(tag.substr(nameStart, nameEnd - nameStart));
        i = close + 1;
        // The contents of these elements are never page text, so the scan jumps past their closing
        // tag; without one, the rest of the page is skipped.
        if (!closing && (name == "head" || name == "script" || name == "style" || name == "title")) {
            i = skipTo(i, "</" + name);
            continue;
        }
        // A link is inline: pending text is taken first, so that linkStart is the byte offset
        // where the link's own words begin in current.text.
        if (name == "a") {
            takeText();
            if (!closing) {
                if (!current.text.empty())
                    current.text += ' ';
                inLink = true;
                linkStart = current.text.size();
            } else if (inLink) {
                current.links.emplace_back(linkStart, current.text.size());
                inLink = false;
            }
            continue;
        }
        static const char* kBlocks[] = {"p",  "div",  "br",    "li",      "tr",     "ul",
                                        "ol", "form", "table", "section", "header", "footer",
                                        "h1", "h2",   "h3",    "h4",      "h5",     "h6"};
        // A block tag, opening or closing, ends the current block. An opening h1 to h6 marks the
        // fresh block that follows as a heading.
        if (std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks)) {
            flush();
            if (!closing && name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
                current.heading = name[1] - '0';
            continue;
        }
        // Closing tags other than a, block and skipped ones carry no meaning here.
        if (closing)
            continue;
        if (name == "input") {
            // Hidden inputs draw nothing. Every other input type becomes a block of its own, after
            // the current text is flushed.
            const std::string type = lowerCase(attribute(tag, "type"));
            if (type == "hidden")
                continue;
            flush();
            Block field;
            if (type == "submit" || type == "button") {
                field.kind = Block::Kind::Button;
                field.text = attribute(tag, "value");
                if (field.text.empty())
                    field.text = "提交";
            } else if (type == "checkbox" || type == "radio") {
                field.kind = Block::Kind::Check;
                field.text = attribute(tag, "name");
            } else {
                field.kind = Block::Kind::Field;
                field.text = attribute(tag, "value");
                // hint is set only when there is no value, so a placeholder or a name is painted
                // in grey rather than as entered text.
                field.hint = field.text.empty();
                if (field.text.empty())
                    field.text = attribute(tag, "placeholder");
                if (field.text.empty())
                    field.text = attribute(tag, "name");
                // A password with a value shows a fixed mask instead of the value. An empty
                // password falls back to its placeholder like any other field.
                if (type == "password" && !attribute(tag, "value").empty())
                    field.text = "••••••";
            }
            blocks.push_back(field);
            continue;
        }
        if (name == "button" || name == "select" || name == "textarea") {
            flush();
            // Takes everything up to the matching close tag. For select, the option texts are run
            // together into the field's text.
            const std::size_t end = skipTo(i, "</" + name);
            std::string inner(html.substr(i, end - i));
            // The text inside, tags removed.
            std::string text;
            // Strips tags by a simple toggle on '<' and '>'; a '>' inside an attribute value would
            // end the tag early.
            bool inTag = false;
            for (char c : inner) {
                if (c == '<')
                    inTag = true;
                else if (c == '>')
                    inTag = false;
                else if (!inTag)
                    text += c;
            }
            Block field;
            field.kind = name == "button" ? Block::Kind::Button : Block::Kind::Field;
            field.text = collapse(ui::HtmlPage::decodeEntities(text));
            // With no inner text, a textarea shows its placeholder, and a button or select shows
            // its name attribute.
            if (field.text.empty())
                field.text = attribute(tag, name == "textarea" ? "placeholder" : "name");
            blocks.push_back(field);
            // Resumes after the close tag, so the inner text is not read a second time as page
            // text.
            i = end;
            continue;
        }
    }
    // Whatever text remains after the last tag becomes the final block.
    flush();
    return blocks;
}

}  // namespace

// Saves and clips to `bounds` so that no block draws outside the view. Every return path restores
// the cairo state.
void paintWebPage(const Paint& paint, ui::WebView& web, const Rect& bounds) {
    cairo_t* cr = paint.cr;
    // A white page is filled in only for an opaque view that has no background colour of its own.
    if (web.opaque && !web.backgroundColor())
        fillRect(cr, bounds, Color::whiteColor());
    cairo_save(cr);
    rectPath(cr, bounds);
    cairo_clip(cr);
    const double margin = 12;
    const double width = bounds.width() - 2 * margin;
    // The page starts below the bars that lie over the view.
    double y = bounds.y() + web.contentInset().top + margin;
    const Color text = Color::colorWithRGB255(51, 51, 51);
    const Color link = Color::colorWithRGB255(0, 102, 204);
    // A picture page draws no text: the picture is fitted by aspect inside the margins below the
    // inset, and is skipped if no height is left.
    if (const auto& picture = web.pagePicture()) {
        // A picture page: the picture alone, whole and as wide as the page allows.
        const double height = bounds.maxY() - y - margin;
        if (height > 0)
            drawImage(paint, picture, Rect(bounds.x() + margin, y, width, height),
                      ui::View::ContentMode::ScaleAspectFit, text);
        cairo_restore(cr);
        return;
    }
    // A block is drawn whenever it starts above the bottom edge, so the last block may be clipped
    // partway.
    for (const Block& block : blocksOf(web.pageText())) {
        if (y > bounds.maxY())
            break;
        const Rect row(bounds.x() + margin, y, width, 0);
        switch (block.kind) {
            case Block::Kind::Text: {
                // For example, h1 gives 22, h2 gives 19, h3 to h6 give 17, and body text gives 15.
                // Headings are bold.
                const double size = block.heading == 1   ? 22
                                    : block.heading == 2 ? 19
                                    : block.heading >= 3 ? 17
                                                         : 15;
                const ui::Font font = block.heading > 0 ? ui::Font::boldSystemFontOfSize(size)
                                                        : ui::Font::systemFontOfSize(size);
                std::optional<ui::AttributedString> attributed;
                // An attributed string is built only when there are links, and only the link
                // ranges get the link colour. The rest keeps the style's colour.
                if (!block.links.empty()) {
                    attributed = ui::AttributedString(block.text);
                    for (const auto& [from, to] : block.links) {
                        // Link ranges are byte offsets into UTF-8, but TextRange counts UTF-16
                        // units. In "é go", a link at byte 3 starts at unit 2, because "é" is two
                        // bytes but one unit.
                        const std::size_t start =
                            ui::Utf8Text::utf16Length(std::string_view(block.text).substr(0, from));
                        const std::size_t length =
                            ui::Utf8Text::utf16Length(std::string_view(block.text).substr(from, to - from));
                        attributed->addForegroundColor(link, ui::TextRange{start, length});
                    }
                }
                // Wraps to the column width, so the drawn rect and the y advance match the text's
                // height.
                const double height = ui::TextMetric::sizeOfText(block.text, font, width).height;
                TextPainter::Style style;
                style.font = font;
                style.color = text;
                style.numberOfLines = 0;
                style.lineBreak = ui::LineBreakMode::WordWrapping;
                style.centreVertically = false;
                paint.text.draw(cr, block.text, attributed, style, Rect(row.x(), y, width, height));
                // Headings leave 10 points below them and paragraphs leave 8.
                y += height + (block.heading > 0 ? 10 : 8);
                break;
            }
            case Block::Kind::Field: {
                // Fields are a fixed 36 points high, with one left-aligned line inset by 10;
                // longer text is not wrapped.
                const Rect box(row.x(), y, width, 36);
                fillRect(cr, box, Color::whiteColor(), 4);
                strokeRect(cr, box, Color::colorWithRGB255(204, 204, 204), 1, 4);
                paint.text.drawLine(cr, block.text, ui::Font::systemFontOfSize(15),
                                    block.hint ? Color::colorWithRGB255(153, 153, 153) : text,
                                    box.insetBy(10, 0), ui::TextAlignment::Left);
                y += 36 + 10;
                break;
            }
            case Block::Kind::Check: {
                // Only an outlined 16-point square is drawn, nudged down 2 within a 20-point row.
                strokeRect(cr, Rect(row.x(), y + 2, 16, 16), Color::colorWithRGB255(153, 153, 153), 1, 3);
                y += 20 + 8;
                break;
            }
            case Block::Kind::Button: {
                // Buttons are a 40-point filled bar with centred white text.
                const Rect box(row.x(), y, width, 40);
                fillRect(cr, box, Color::colorWithRGB255(230, 60, 50), 4);
                paint.text.drawLine(cr, block.text, ui::Font::systemFontOfSize(17), Color::whiteColor(), box,
                                    ui::TextAlignment::Center);
                y += 40 + 10;
                break;
            }
        }
    }
    cairo_restore(cr);
}

}  // namespace platform::render
