#pragma once

#include <sys/types.h>

#include <string>

namespace vomo::test {

/// A virtual X display (Xvfb) for one test: started on a free display number, named in DISPLAY while it
/// lives, ended afterwards. `available()` is false when Xvfb is not installed.
class XvfbDisplay {
  public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    static bool installed();
    /// Whether the display runs; `error` says why not.
    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace vomo::test
