#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vomo::tools {

/// The command line of `vomo`. `--resume-line` is the driver's own: a relaunch in a script starts the
/// new process at the line after the `relaunch` command.
struct DriverOptions {
    std::string backendUrl;   // empty: start the sample back end in this process
    std::string scriptFile;   // empty: commands from standard input
    std::string at;           // empty: the default place of the places file
    std::string placesFile;   // empty: the driver's own places file
    std::string shotsFolder;  // empty: no numbered pictures
    std::string timeZone;     // empty: VOMO_TZ, else the service's region
    bool manualClock = false;
    bool window = false;
    long resumeLine = 0;
    bool help = false;

    struct Parsed;

    static Parsed parse(const std::vector<std::string>& args);
    /// The arguments that give these options back (for a relaunch).
    std::vector<std::string> toArgs() const;
    static std::string usage();
};

/// What `DriverOptions::parse` made of a command line: the options, or why there are none.
struct DriverOptions::Parsed {
    std::optional<DriverOptions> options;
    std::string error;
};

}  // namespace vomo::tools
