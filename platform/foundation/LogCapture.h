#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

/// Records every log line written while it lives (tests assert on exact lines). Captures nest; each sees
/// all lines logged during its own lifetime.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    /// True when some line contains `text`.
    bool contains(std::string_view text) const;
    /// The number of lines equal to `line`.
    int count(std::string_view line) const;
    void clear();
};

}  // namespace platform::foundation
