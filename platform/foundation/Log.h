#pragma once

#include <cstdio>
#include <string_view>

namespace platform::foundation {

/// Writes one whole line to the system log (standard error by default), as NSLog would: one write to the
/// output per line, so a line is never interleaved with another, whatever the thread. While a `LogHold`
/// lives on the calling thread, the line is kept back by it instead.
void logLine(std::string_view line);

/// Whether a line logged now goes anywhere: an output is set or a `LogCapture` lives. Code whose log line
/// costs much to build (a whole reply) builds it only then; every line is still written whole when it is.
bool logWanted();

/// Sends later log lines to `out` instead of standard error (the terminal driver keeps its screen clean
/// this way). Passing nullptr silences the log; `LogCapture` still sees every line.
void setLogOutput(std::FILE* out);

}  // namespace platform::foundation
