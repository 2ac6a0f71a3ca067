#pragma once

#include <cstdint>
#include <optional>

namespace vomo::tools {

/// What the kernel counts of a TCP connection's bytes: how far its client has got with what it sends and
/// with what it is sent, whatever the program at either end has made of them.
class TcpProgress {
  public:
    struct Bytes {
        /// Received from the client.
        std::uint64_t received = 0;
        /// Sent and acknowledged by the client: taken into its buffers.
        std::uint64_t taken = 0;
        /// Bytes wait to be sent while the client's buffers are full: it reads nothing now.
        bool stalled = false;
    };

    /// How far `socket` has got both ways; none for a socket that is not TCP or cannot tell.
    static std::optional<Bytes> bytesMoved(int socket);
};

}  // namespace vomo::tools
