#pragma once

#include <cstdio>
#include <string_view>

namespace platform::foundation {

/// Writes one whole line to the system log (standard error by default), as NSLog would. Safe from any
/// thread; a line is never interleaved with another.
void logLine(std::string_view line);

/// Sends later log lines to `out` instead of standard error (the terminal driver keeps its screen clean
/// this way). Passing nullptr silences the log; `LogCapture` still sees every line.
void setLogOutput(std::FILE* out);

}  // namespace platform::foundation
