#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vomo::test {

/// A connection over a plain socket from a loopback address of the test's choosing ("127.0.0.2": another
/// client, as the back end sees it), for what a client does between connecting and its replies: a head sent
/// in pieces, a body announced and never sent, nothing at all.
class RawConnection {
  public:
    /// Begins to connect to 127.0.0.1:`port` from `from`: many connections can be begun before the first is
    /// made. A `receiveBuffer` of bytes (0: the system's) bounds what the server can send before the client
    /// reads.
    explicit RawConnection(int port, const std::string& from = "127.0.0.1", int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// Whether the connection is made, waiting for that until `within` after it was begun (a few seconds,
    /// unless a test waits as long as the app's client does).
    bool connected(std::chrono::milliseconds within = std::chrono::seconds(5));
    /// Sends all of `bytes`; false when the connection would not take them.
    bool send(const std::string& bytes);

    /// Whether the server's end has acknowledged all that was sent (it is in the server's socket, whatever
    /// the server has read of it), waiting for that until `limit`.
    bool delivered(std::chrono::milliseconds limit);

    /// Whether the server closes the connection within `limit` (nothing may come before). 0: whether it has
    /// closed it already.
    bool closedWithin(std::chrono::milliseconds limit);
    /// Whether anything has come from the server, bytes or its close, without reading it.
    bool heardFrom();
    /// How many bytes have come from the server and wait to be read.
    std::size_t unread() const;
    int fd() const { return fd_; }
    /// The port it connects from (0 before it is bound).
    int localPort() const;
    /// A whole reply (its head and the body its Content-Length announces; a head alone for a reply with no
    /// length or for `headOnly`), else what came before the server closed the connection or `limit`
    /// passed.
    std::string reply(std::chrono::milliseconds limit, bool headOnly = false);

  private:
    int fd_ = -1;
    bool begun_ = false;
    bool connected_ = false;
    std::chrono::steady_clock::time_point begunAt_;
    /// What came after the last reply (a pipelined client's next one).
    std::string pending_;
};

/// How a client leaves a connection: it closes its socket, shuts its sending side (and reads on), or resets.
enum class Leaving { closes, shutsItsSendingSide, resets };
/// The client of `connection` leaves so; a client that shuts its sending side keeps its connection open.
void leave(std::unique_ptr<RawConnection>& connection, Leaving how);

/// A client of this machine that connects to 127.0.0.1:`port`, sends `request` and closes at once, as one
/// that gave up: the last step of its handshake, its request and its end reach the server's end in one
/// segment, so that no program sees its connection made before its client has left. The port it connected
/// from; 0 where it could not connect.
int sendAndLeave(int port, const std::string& request);

/// How many of `connections` the server has closed, waiting until at least `atLeast` are or `limit` passed.
int closedOf(const std::vector<std::unique_ptr<RawConnection>>& connections, std::size_t atLeast,
             std::chrono::milliseconds limit);

/// Where a reply that `got` begins ends, else npos: after its head and the body its Content-Length gives
/// (after its head alone for `headOnly`, or for a reply with no length).
std::size_t replyEnd(const std::string& got, bool headOnly = false);

/// The status of a reply's head ("HTTP/1.1 405 ..." gives 405); 0 when there is none.
int statusOf(const std::string& reply);

}  // namespace vomo::test
