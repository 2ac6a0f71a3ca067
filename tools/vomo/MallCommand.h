#pragma once

#include <memory>
#include <string>

#include "tools/vomo/CommandExecutor.h"

namespace vomo {
class RequestManager;
}

namespace vomo::tools {

class Settler;

/// The driver's `mall METHOD [KEY=VALUE ...]`: sends one request of the mall module on the driver's own
/// mall `RequestManager` (kept for the session, so a header the session bridge sets stays on it), waits for
/// its completion and prints what was sent and what the completion got, one line per argument. No screen
/// of the app calls the mall module; this is how a shopper reaches it.
class MallCommand {
  public:
    MallCommand();
    ~MallCommand();
    MallCommand(const MallCommand&) = delete;
    MallCommand& operator=(const MallCommand&) = delete;

    CommandExecutor::Outcome run(const Command& command, Settler& settler, double patienceSeconds);
    /// The printout of the last `mall`, which `see` also searches.
    const std::string& printout() const { return printout_; }

    static std::string help();

  private:
    std::shared_ptr<RequestManager> manager_;
    std::string printout_;
};

}  // namespace vomo::tools
