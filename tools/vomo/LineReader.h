#pragma once

#include <optional>
#include <string>

namespace vomo::tools {

/// Reads lines from a file descriptor one byte at a time, so that nothing past the line handed out is
/// taken from the descriptor: a relaunched driver process inherits standard input and goes on at the next
/// line. A line ends at '\n'; a last line without one still counts.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}

    /// The next line without its end; nothing at the end of the input or on a read error.
    std::optional<std::string> next();
    /// Waits at most `seconds` for input to read; true when a read would not block (or input ended).
    bool waitReadable(double seconds) const;

  private:
    int fd_;
};

}  // namespace vomo::tools
