#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"

namespace platform::foundation {

/// Keeps back the log lines the calling thread writes while it lives, to write them later, in order, or
/// never: work that may be undone and done again (a request run again from its start) then logs what its
/// last run did, once, and nothing of the runs that were undone. Holds nest: what an inner hold lets go
/// goes to the hold around it. A `LogCapture` sees a held line when it is written, and never one dropped.
/// A hold lives on the thread that made it, and holds end in the reverse order of their making.
class LogHold {
  public:
    LogHold();
    /// Writes what it still holds.
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    /// Writes the lines held so far, in the order they were logged, and goes on holding.
    void release();
    /// Forgets the lines held so far, and goes on holding.
    void drop();

  private:
    friend void logLine(std::string_view line);
    /// Keeps `line` in the calling thread's innermost hold; false when the thread holds none.
    static bool keep(std::string_view line);

    LogHold* outer_;
    std::vector<std::string> lines_;
};

}  // namespace platform::foundation
