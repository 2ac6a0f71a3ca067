#pragma once

#include <ostream>
#include <string>

#include "tools/vomo/DriverOptions.h"

namespace vomo::tools {

/// The `vomo` program: sets up the phone's outside world (the places file, the location permission, the
/// back end), launches the app on the main loop, and runs the shopper's commands from a script, from
/// standard input or at a prompt. A relaunch ends this process and starts the program again in its place,
/// so the app starts as fresh as on a phone, from what it stored.
class Driver {
  public:
    /// `executable`: this program's file, started again on a relaunch.
    Driver(DriverOptions options, std::string executable, std::ostream& out, std::ostream& err)
        : options_(std::move(options)), executable_(std::move(executable)), out_(out), err_(err) {}

    /// The exit code: 0 when every command worked, 1 when one failed or the app could not start, 2 for
    /// a bad command line or places file.
    int run();

  private:
    /// Replaces this process by a new driver that resumes after `line` of the script.
    int relaunch(long line);

    DriverOptions options_;
    std::string executable_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace vomo::tools
