#include "tools/backend/RequestFraming.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/Text.h"
#include "tools/backend/BoundedText.h"

namespace vomo::tools {

namespace {

using platform::foundation::asciiLowercase;
using platform::foundation::equalsIgnoringAsciiCase;
using platform::foundation::trimAsciiWhitespace;

/// A header name is a token: letters, digits and a few marks, no space, no colon.
bool isToken(std::string_view name) {
    if (name.empty())
        return false;
    for (const unsigned char c : name) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric &&
            std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && equalsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

/// The comma-separated items of a header value, each trimmed.
std::vector<std::string> items(std::string_view value) {
    std::vector<std::string> found;
    std::size_t at = 0;
    do {
        const auto comma = std::min(value.find(',', at), value.size());
        found.emplace_back(trimAsciiWhitespace(value.substr(at, comma - at)));
        at = comma + 1;
    } while (at <= value.size());
    return found;
}

}  // namespace

void RequestFraming::add(std::string_view name, std::string_view value) {
    lastName_ = name;
    // A folded line joined to a framing header's name makes a name of its own that the event loop ignores:
    // "Content-Length" with " 59" folded after it reads as "Content-Length59".
    const auto foldedOnto = [name](std::string_view framing) {
        return startsWithIgnoringCase(name, framing) && name.size() != framing.size();
    };
    if (!isToken(name) || foldedOnto("Content-Length") || foldedOnto("Transfer-Encoding")) {
        if (!badName_)
            badName_ = name;
        return;
    }
    // The event loop ends a line at CR LF or LF alone: a CR alone stays in the value, and what follows it
    // ("X-A: 1\rContent-Length: 59") is a header line to other readers.
    if (value.find('\r') != std::string_view::npos && !crInside_)
        crInside_ = name;
    if (equalsIgnoringAsciiCase(name, "Content-Length")) {
        for (auto& one : items(value)) {
            if (one.empty() || one.find_first_not_of("0123456789") != std::string::npos)
                one.clear();
            lengths_.push_back(std::move(one));
        }
    } else if (equalsIgnoringAsciiCase(name, "Transfer-Encoding")) {
        if (codingLines_++ == 0)
            firstCoding_ = value;
        for (const auto& one : items(value))
            codings_.push_back(asciiLowercase(one));
    }
}

void RequestFraming::headKept(std::string_view rest, bool folded) {
    // After the last value, a head has that line's end, the lines folded onto it (each begins with a space or
    // a tab, and what follows that is joined to the name), and the blank line's end. A line that begins with
    // a colon shows as a NUL more between two lines or at the end, as a line that begins otherwise, or as one
    // whose text the name was not given. Next to an LF alone, a colon alone, or followed by spaces and
    // nothing else or what the name ends with, looks like what a head can be: it is not told.
    std::size_t at = 0;
    const auto lineEnds = [&] {
        const auto from = at;
        while (at < rest.size() && rest[at] == '\0')
            ++at;
        return at - from;
    };
    auto ends = lineEnds();
    if (ends == 0)
        return;  // not as the event loop leaves a head: nothing is told from it
    std::string joined;
    for (;;) {
        // Two line ends and a colon make five NULs at most. More are NULs the client sent, or, once a folded
        // line has moved a name out of the event loop's buffer, where the buffer itself moved on to grow:
        // nothing is told from what lies beyond.
        if (ends > 5) {
            nameless_ = !folded;
            return;
        }
        if (at == rest.size())
            break;
        if (ends > 2 || (rest[at] != ' ' && rest[at] != '\t')) {
            nameless_ = true;
            return;
        }
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t'))
            ++at;
        const auto from = at;
        while (at < rest.size() && rest[at] != '\0')
            ++at;
        joined += rest.substr(from, at - from);
        ends = lineEnds();
    }
    const auto name = std::string_view(lastName_);
    const bool given = name.size() >= joined.size() && name.substr(name.size() - joined.size()) == joined;
    nameless_ = ends < 2 || ends > 4 || !given;
}

std::optional<RequestFraming::Refusal> RequestFraming::refusal() const {
    const std::string lines = "Header lines must be a name, a colon and a value, each on a line of its own.";
    if (badName_) {
        return Refusal{400, lines,
                       badName_->empty() ? "a header line without a name"
                                         : "a header line \"" + BoundedText::logged(*badName_) + "\""};
    }
    if (nameless_)
        return Refusal{400, lines,
                       "a line without a name, or a NUL, after \"" + BoundedText::logged(lastName_) + "\""};
    if (crInside_)
        return Refusal{400, lines, "a CR inside the line of \"" + BoundedText::logged(*crInside_) + "\""};
    for (const auto& one : lengths_) {
        if (one.empty() || one != lengths_.front())
            return Refusal{400, "Content-Length must be one number.", "a request of several lengths"};
    }
    if (codingLines_ == 0 || chunked())
        return std::nullopt;
    std::string said;
    for (const auto& one : codings_)
        said += (said.empty() ? "" : ", ") + one;
    // Chunks must come last, and once, or nobody can tell where the body ends; the event loop reads them
    // from "chunked" alone, without a space after it.
    std::size_t chunks = 0;
    bool empty = false;
    for (const auto& one : codings_) {
        chunks += one == "chunked" ? 1 : 0;
        empty = empty || one.empty();
    }
    if (codings_.size() == 1 && chunks == 1)
        return Refusal{400, "Transfer-Encoding must be chunked alone.",
                       "a body in \"" + BoundedText::logged(firstCoding_) + "\""};
    if (empty || chunks != 1 || codings_.back() != "chunked")
        return Refusal{400, "Transfer-Encoding must be chunked alone.",
                       "a body in \"" + BoundedText::logged(said) + "\""};
    return Refusal{501, "Bodies are taken in chunks or whole, not otherwise encoded.",
                   "a body in \"" + BoundedText::logged(said) + "\""};
}

bool RequestFraming::chunked() const {
    return codingLines_ == 1 && equalsIgnoringAsciiCase(firstCoding_, "chunked");
}

std::optional<std::uint64_t> RequestFraming::length() const {
    if (lengths_.empty() || lengths_.front().empty())
        return std::nullopt;
    return std::strtoull(lengths_.front().c_str(), nullptr, 10);
}

bool RequestFraming::endsConnection(std::string_view version) const {
    return (chunked() && !lengths_.empty()) || (codingLines_ > 0 && version == "HTTP/1.0");
}

}  // namespace vomo::tools
