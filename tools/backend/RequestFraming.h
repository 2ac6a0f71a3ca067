#pragma once

#include <cstddef>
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
/// reading is taken: one Content-Length, or "Transfer-Encoding: chunked" alone, header names that are
/// names, no folded line, no CR alone and no NUL byte. The event loop hands over the lines as it parsed them,
/// and some it hides: a line that begins with a NUL, or with a colon after the first header line, it takes
/// for the blank line that ends the head; a NUL cuts a value, the method or the target short; a folded line
/// it joins to the name before it. What it kept of the head's bytes in place tells those (`kept`): every byte
/// there must be the request line's, a line handed over in its place, or a line end. A NUL of the client's
/// that reads as a line end (directly before a bare LF) is not told. Without `kept` (another version of the
/// library), only what the lines handed over say is.
class RequestFraming {
  public:
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

    /// Why a head is refused: its status, the client's text, and what the log says of it.
    struct Refusal {
        unsigned status = 400;
        std::string why;
        std::string logged;
    };

    /// Where a header line's name and value begin in the head's bytes (`kept`); kNowhere for one that lies
    /// outside them.
    struct Place {
        std::size_t name = kNowhere;
        std::size_t value = kNowhere;
    };

    /// Where the request line lies in the head's bytes: the method begins them, the target begins at
    /// `target`, the version at `version`, and the line's text ends at `end`.
    struct RequestLine {
        std::size_t target = 0;
        std::size_t version = 0;
        std::size_t end = 0;
    };

    /// The request line's method, as the event loop took it.
    void method(std::string_view method);
    /// The request line's target as it came, before the event loop decodes it in place.
    void target(std::string_view raw);
    /// One header line, as parsed, in the order of the head, and where it lies (a default Place where the
    /// head is not read).
    void add(std::string_view name, std::string_view value, Place place);
    /// The head's bytes as the event loop kept them (libmicrohttpd 0.9.75), from the method's first byte to
    /// the blank line's end: the request line cut in place (a NUL after the method and after the target, the
    /// target decoded), each line end (CR LF or LF) and the colon of each line it took for a header turned to
    /// NUL bytes, the rest as it came. Once the target and the header lines are given.
    void kept(std::string_view head, RequestLine line);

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
    /// A header line as `kept` reads it.
    struct Line {
        std::string name;
        std::size_t value = 0;
        Place place;
    };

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
    /// The method or the target holds a CR of its own.
    bool crInRequestLine_ = false;
    std::size_t targetSize_ = 0;
    /// Every header line, in order, and the first name of them a line was folded onto.
    std::vector<Line> lines_;
    std::optional<std::string> folded_;
    /// The request line holds a byte the event loop's cut does not tell for (a NUL of the client's).
    bool requestLineHidden_ = false;
    /// The head holds, after the request line, a byte that is none of its lines: the line before it.
    std::optional<std::string> hiddenAfter_;
};

}  // namespace vomo::tools
