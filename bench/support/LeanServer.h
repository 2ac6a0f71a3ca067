#pragma once

#include <sys/types.h>
#include <string>
#include <utility>
#include <vector>

namespace vomo::bench {

/// The floor a request is measured against: an HTTP/1.1 server in a process of its own that keeps
/// connections alive and answers every GET with canned bytes, chosen by the longest prefix of its target
/// that names one (no JSONP, no routing, no parsing beyond the request line). Made before the program
/// starts any thread (it forks); stopped with its owner, or with the program's process.
class LeanServer {
  public:
    /// `replies`: target prefix and the body answered for it; the first entry answers anything else.
    explicit LeanServer(std::vector<std::pair<std::string, std::string>> replies);
    ~LeanServer();
    LeanServer(const LeanServer&) = delete;
    LeanServer& operator=(const LeanServer&) = delete;

    /// Whether the server runs (the fork and its listening socket worked).
    bool running() const { return port_ != 0; }
    /// "http://127.0.0.1:port".
    std::string baseUrl() const;

  private:
    pid_t child_ = -1;
    int port_ = 0;
};

}  // namespace vomo::bench
