#pragma once

#include <sys/types.h>

#include "tools/backend/BackendServer.h"

namespace vomo::test {

/// A back end on `options` in a process of its own, which the test ends without its stop, as kill -9 does.
class BackendProcess {
  public:
    explicit BackendProcess(const tools::BackendServer::Options& options);
    ~BackendProcess() { kill(); }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    /// The port it listens on; 0 when it did not start.
    int port() const { return port_; }
    /// Ends it with SIGKILL, and waits until it has.
    void kill();

  private:
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace vomo::test
