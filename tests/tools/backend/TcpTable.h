#pragma once

#include <optional>

namespace vomo::test {

/// The kernel's table of this machine's TCP sockets over IPv4 (/proc/net/tcp), for what a test cannot see
/// from either program: how the back end's end of a connection stands while no program holds it.
class TcpTable {
  public:
    /// The kernel's states (its TCP_*).
    static constexpr int kEstablished = 1;
    static constexpr int kCloseWait = 8;

    struct Socket {
        int state = 0;
        /// A program holds it: a connection waiting in a listening socket's backlog is held by none.
        bool held = false;
    };

    /// The socket whose own port is `localPort` and whose peer's is `remotePort`, on 127.0.0.1 (the back
    /// end's end of a client's connection: the back end's port, the client's); none once it is closed (or
    /// closing: in TIME_WAIT).
    static std::optional<Socket> find(int localPort, int remotePort);
};

}  // namespace vomo::test
