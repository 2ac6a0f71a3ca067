#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vomo::tools {
class AppCommands;
class BackendConnection;
class Settler;
}  // namespace vomo::tools

namespace vomo::bench {

/// The app launched in this process as the terminal driver launches it (manual clock, the phone's places,
/// the sample back end), in a fresh data folder of its own, walked with the driver's commands without
/// printing its screens: a benchmark times or weighs what happens between two commands. The walk's data
/// folder is removed when it ends.
class AppWalk {
  public:
    /// The folder under the data folder that holds the in-process sample back end's database, so that a
    /// benchmark can seed it before `launch`.
    static const char* const kBackendFolder;

    /// A fresh data folder named after `name` under the temporary folder, made the app's (VOMO_HOME).
    /// `backendUrl` empty: the sample back end starts in this process at `launch`; else the app talks to
    /// the one there.
    explicit AppWalk(const std::string& name, std::string backendUrl = {});
    ~AppWalk();
    AppWalk(const AppWalk&) = delete;
    AppWalk& operator=(const AppWalk&) = delete;

    const std::filesystem::path& home() const { return home_; }

    /// Starts the back end (unless one was named) and launches the app until it is quiet.
    bool launch();
    /// Runs the driver's command lines of `script` in order; false at the first that fails (`failure`).
    bool run(const std::string& script);
    /// Runs the app until it is quiet (every request answered, nothing due), as after a command.
    bool settle();
    /// What the last failing command said, with its line.
    const std::string& failure() const { return failure_; }

  private:
    std::filesystem::path home_;
    std::string backendUrl_;
    std::unique_ptr<tools::BackendConnection> backend_;
    std::unique_ptr<tools::Settler> settler_;
    std::unique_ptr<tools::AppCommands> commands_;
    bool launched_ = false;
    std::string failure_;
};

}  // namespace vomo::bench
