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

void RequestFraming::method(std::string_view method) {
    // The event loop ends the request line at CR LF or LF alone: a CR alone before or after the method stays
    // in it, where other readers end the line.
    crInRequestLine_ = crInRequestLine_ || method.find('\r') != std::string_view::npos;
}

void RequestFraming::target(std::string_view raw) {
    // A CR alone stays in the target too.
    targetSize_ = raw.size();
    crInRequestLine_ = crInRequestLine_ || raw.find('\r') != std::string_view::npos;
}

void RequestFraming::add(std::string_view name, std::string_view value, Place place) {
    lines_.push_back(Line{std::string(name), value.size(), place});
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

void RequestFraming::kept(std::string_view head, RequestLine line) {
    const auto only = [head](std::size_t from, std::size_t to, std::string_view bytes) {
        return from <= to && to <= head.size() &&
               head.substr(from, to - from).find_first_not_of(bytes) == std::string_view::npos;
    };
    const std::string_view nul("\0", 1);
    // The request line: the method, a NUL where the space after it was, the spaces the event loop skipped,
    // the target (decoded in place since, but as long as it came), a NUL where the space before the version
    // was, the version. A NUL of the client's in the method or the target cuts either short.
    const auto method = std::min(head.find('\0'), head.size());
    if (method >= line.target || line.target + targetSize_ + 1 != line.version || line.version > line.end ||
        line.end > head.size() || !only(method + 1, line.target, " ")) {
        requestLineHidden_ = true;
        return;
    }
    // Then each header line in turn: the line end before it (a NUL for an LF, two for a CR LF), its name, a
    // NUL where its colon was, the spaces before its value, its value to its line's end. A NUL of the
    // client's ends a value, and a line that begins with one (or with a colon) ends the head: what follows
    // is a byte that none of these tells for. A line folded onto a header has moved that header's name out
    // of its line, to the event loop's memory after the head.
    auto at = line.end;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& one = lines_[i];
        const auto name = one.place.name;
        const auto value = one.place.value;
        const auto inLine = [&] {
            if (name >= head.size() || value > head.size() || one.value > head.size() - value)
                return false;
            const auto colon = name + one.name.size();
            return colon < value && head[colon] == '\0' && only(colon + 1, value, " \t");
        };
        if (!inLine()) {
            folded_ = one.name;
            return;
        }
        if (name <= at || name - at > 2 || !only(at, name, nul)) {
            hiddenAfter_ =
                i == 0 ? "the request line" : "\"" + BoundedText::logged(lines_[i - 1].name) + "\"";
            return;
        }
        at = value + one.value;
    }
    // The last line's end and the blank line's: two NULs at least, four at most.
    if (head.size() - at < 2 || head.size() - at > 4 || !only(at, head.size(), nul))
        hiddenAfter_ =
            lines_.empty() ? "the request line" : "\"" + BoundedText::logged(lines_.back().name) + "\"";
}

std::optional<RequestFraming::Refusal> RequestFraming::refusal() const {
    if (crInRequestLine_ || requestLineHidden_)
        return Refusal{400,
                       "The request line must be a method, a target and a version, without a CR or a NUL.",
                       crInRequestLine_ ? "a CR inside the request line" : "a NUL inside the request line"};
    const std::string lines =
        "Header lines must be a name, a colon and a value, each on a line of its own, without a NUL.";
    if (badName_) {
        return Refusal{400, lines,
                       badName_->empty() ? "a header line without a name"
                                         : "a header line \"" + BoundedText::logged(*badName_) + "\""};
    }
    if (folded_)
        return Refusal{400, "Header lines must not be folded onto the line before.",
                       "a line folded onto \"" + BoundedText::logged(*folded_) + "\""};
    if (hiddenAfter_)
        return Refusal{400, lines, "a NUL, or a line without a name, after " + *hiddenAfter_};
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
