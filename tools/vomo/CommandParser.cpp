/*
 * Turns one typed line into a Command in a single left-to-right scan. Blank lines and comments
 * give an empty Result; otherwise the trimmed line is kept for messages and split into words.
 * Quoted words take escapes, and the first word becomes the lower-cased name. Any error stops the
 * scan and leaves `command` unset.
 */
#include "tools/vomo/CommandParser.h"

#include <cctype>

namespace vomo::tools {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

CommandParser::Result CommandParser::parse(std::string_view line) {
    Result result;
    std::size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    // A '#' starts a comment only as the first non-blank character; in "tap #1", "#1" is an
    // argument.
    if (i == line.size() || line[i] == '#')
        return result;

    Command command;
    std::size_t end = line.size();
    while (end > i && blank(line[end - 1]))
        --end;
    // Keeps the line without leading and trailing blanks, quotes and escapes untouched, for
    // messages.
    command.text = std::string(line.substr(i, end - i));
    std::vector<std::string> words;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash as the very last character is kept as it is; the quote is then still
                // open, and the line fails as unterminated.
                if (c != '\\' || i == line.size()) {
                    word += c;
                    continue;
                }
                const char next = line[i++];
                if (next == 'n') {
                    word += '\n';
                } else if (next == '"' || next == '\\') {
                    word += next;
                } else {
                    word += '\\';
                    word += next;
                }
            }
            if (!closed) {
                result.error = "unterminated quote";
                return result;
            }
            // Turns away a quote glued to more text, as in "a"b.
            if (i < line.size() && !blank(line[i])) {
                result.error = "a quoted word must end at a blank";
                return result;
            }
        } else {
            // A quote inside an unquoted word is an ordinary character: a"b is one word.
            while (i < line.size() && !blank(line[i]))
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    // The line holds a non-blank character that is not '#', so there is at least one word. Only
    // the name is lower-cased: "TAP Buy" gives name "tap" and argument "Buy".
    for (char& c : words.front())
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    command.name = std::move(words.front());
    command.args.assign(words.begin() + 1, words.end());
    result.command = std::move(command);
    return result;
}

}  // namespace vomo::tools
