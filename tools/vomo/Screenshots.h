#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tools/vomo/CommandExecutor.h"

namespace platform::render {
class ScreenRenderer;
}

namespace vomo::tools {

/// The driver's pictures of the screen, around the app's commands: `shot FILE.png` saves the screen;
/// `frames N` draws it N times at 750×1334 and tells the median drawing time (the benchmarks read it);
/// with a folder (`--shots DIR`) every command leaves a numbered picture there
/// ("0007-tap-加入购物车.png"); and a failing command of a script leaves the picture of the screen it
/// failed on (in the folder, else `failureFolder`), whose path is told with the failure.
class Screenshots : public CommandExecutor {
  public:
    /// `inner` runs every command but `shot`. `folder` may be empty (no numbered pictures).
    Screenshots(CommandExecutor& inner, std::string folder, std::string failureFolder, bool savesFailures);
    ~Screenshots() override;

    Outcome execute(const Command& command) override;
    std::string screen() override { return inner_.screen(); }

    /// Numbers go on from `next` (a relaunched script keeps counting); a fresh run starts at 1 and clears
    /// the numbered pictures an earlier run left in the folder.
    void startNumbering(int next);
    /// The number the next picture gets: one past the highest in the folder (1 for none).
    static int nextNumberIn(const std::string& folder);
    /// "0007-tap-加入购物车.png": the number, the command's words joined by "-", with what a file name
    /// cannot hold replaced and the length kept sensible.
    static std::string fileNameFor(int number, const Command& command);

    /// The app has (re)started: with a folder, the first screen is a numbered picture ("0001-launch.png").
    void launched();
    /// Saves the screen as a PNG file at `path`; the reason when it could not.
    std::optional<std::string> save(const std::string& path);

  private:
    Outcome frames(const Command& command);

    CommandExecutor& inner_;
    std::string folder_;
    std::string failureFolder_;
    bool savesFailures_;
    int next_ = 1;
    std::unique_ptr<platform::render::ScreenRenderer> renderer_;
};

}  // namespace vomo::tools
