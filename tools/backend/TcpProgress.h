#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vomo::tools {

/// What the kernel counts of a TCP connection's bytes: how far its client has got with what it sends and
/// with what it is sent, whatever the program at either end has made of them. One look tells no pace: what
/// the counts mean over time is `ClientPace`'s to judge.
class TcpProgress {
  public:
    struct Bytes {
        /// Received from the client.
        std::uint64_t received = 0;
        /// Sent and acknowledged by the client: taken into its buffers.
        std::uint64_t taken = 0;
        /// Bytes wait for the client: written and not sent yet, or sent and not acknowledged.
        bool waiting = false;
        /// The largest segment sent to the client (the kernel keeps it to half the largest window the
        /// client has offered, where that is smaller than the path's).
        std::uint32_t segment = 0;
        /// The window the client offers now, from what it has acknowledged: 0 while it is closed.
        std::uint32_t window = 0;
        /// Milliseconds since the client last acknowledged anything (0: just now, or cannot tell).
        std::uint32_t sinceAcknowledged = 0;
        /// The client has left: it closed its side (its FIN has come, whatever of its bytes before it are
        /// still unread) or reset the connection. It sends nothing more, and reads nothing more.
        bool clientLeft = false;
        /// The kernel sent its side of the handshake more than once before the connection was made: the
        /// client's first bytes, sent meanwhile, may have been dropped, and come again only when its own
        /// timer sends them again.
        bool handshakeRetried = false;
    };

    /// How far `socket` has got both ways; none for a socket that is not TCP or cannot tell. On a kernel too
    /// old to tell the bytes waiting or the window, those read as none.
    static std::optional<Bytes> bytesMoved(int socket);
    /// How many connections wait in the queue of `listening`, a listening TCP socket, made and not yet taken
    /// by the program, whose clients are still there: one whose client closed its side while it waited is
    /// not counted (one that reset is, until taken), while the queue has room. A full queue counts every
    /// connection in it: the kernel drops every newcomer's handshake meanwhile, so those that left hold the
    /// living out until they are taken. 0 where it cannot tell.
    static std::size_t waitingToBeTaken(int listening);
};

}  // namespace vomo::tools
