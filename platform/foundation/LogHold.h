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
///
/// A hold of changes keeps lines that tell of what a transaction changes (an order's step set aside): true
/// once it commits, and never if it is undone. What it lets go goes to the nearest hold of changes around
/// it (that of the transaction around its own), past the ordinary holds between, which keep what was asked
/// and answered, true whether or not the transaction commits; with none around it, as from any hold. So the
/// transaction's owner drops the lines of every change made within it when it undoes it, and keeps the
/// rest.
class LogHold {
  public:
    enum class Kind { Lines, Changes };

    explicit LogHold(Kind kind = Kind::Lines);
    /// Writes what it still holds.
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    /// Writes the lines held so far, in the order they were logged (or hands them to the hold they go to),
    /// and goes on holding.
    void release();
    /// Forgets the lines held so far, and goes on holding.
    void drop();

  private:
    friend void logLine(std::string_view line);
    /// Keeps `line` in the calling thread's innermost hold; false when the thread holds none.
    static bool keep(std::string_view line);

    LogHold* outer_;
    Kind kind_;
    std::vector<std::string> lines_;
};

}  // namespace platform::foundation
