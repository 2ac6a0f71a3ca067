#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vomo::tools {

/// Where a request's body ends, as its header lines say, or why that cannot be told for sure.
///
/// A server in front (a proxy) and this one must read one request out of the same bytes: where a head can
/// be read two ways, what follows its body could pass for a request of its own to one of them. So only one
/// reading is taken: one Content-Length, or "Transfer-Encoding: chunked" alone, and header names that are
/// names. The event loop hands over the lines as it parsed them: a folded line (one that begins with a
/// space) is joined to the name before it, and a space before a colon stays in the name, which is how both
/// are told here. A line that begins with a colon, after the first header line, it takes for the blank line
/// that ends the head (it empties the name in place), and hands over neither that line nor those after it:
/// only what it kept of the head's last bytes tells (`headKept`).
class RequestFraming {
  public:
    /// Why a head is refused: its status, the client's text, and what the log says of it.
    struct Refusal {
        unsigned status = 400;
        std::string why;
        std::string logged;
    };

    /// One header line, as parsed.
    void add(std::string_view name, std::string_view value);
    /// What the event loop kept of the head after the last header's value, to the end of the head as it
    /// counted it: each line end (CR LF or LF) and the colon of each line it took for a header turned to NUL
    /// bytes, the rest as it came. `folded`: a line was folded onto a header of the head, and its name moved
    /// out of the head's bytes. Once the header lines are added; an empty `rest` tells nothing.
    void headKept(std::string_view rest, bool folded);

    /// None when the body's end can be told.
    std::optional<Refusal> refusal() const;
    /// The body comes in chunks: one Transfer-Encoding line, whose value is "chunked" in any case and nothing
    /// around it, as the event loop compares it.
    bool chunked() const;
    /// The announced length, where there is one (a length past 64 bits reads as the largest there is).
    std::optional<std::uint64_t> length() const;
    /// The connection ends after the reply, so that nothing after the body can pass for a request of its own:
    /// a length and chunks (the chunks count; what the length covered after the last chunk is left), or a
    /// transfer coding on HTTP/1.0 (`version`), which has none: a server in front may take that body to run
    /// to the connection's end.
    bool endsConnection(std::string_view version) const;

  private:
    /// Every value the Content-Length lines give, in order ("0, 57" gives two); empty for one that is not
    /// a number.
    std::vector<std::string> lengths_;
    /// Every coding the Transfer-Encoding lines give, in order, in lower case; empty for an empty one.
    std::vector<std::string> codings_;
    std::size_t codingLines_ = 0;
    /// The first Transfer-Encoding line's value as it came: the one the event loop reads.
    std::string firstCoding_;
    /// The first name that is no name (an empty one is one too); none while every name is one.
    std::optional<std::string> badName_;
    /// The first header whose value holds a CR of its own; none while no value does.
    std::optional<std::string> crInside_;
    /// The last header's name, and whether a line that begins with a colon came after it (or NULs).
    std::string lastName_;
    bool nameless_ = false;
};

}  // namespace vomo::tools
