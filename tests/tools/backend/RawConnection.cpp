/*
 * Implements the raw test client on Linux TCP sockets, with helpers for leaving a connection,
 * sending one request and leaving, counting server closes, and framing HTTP replies. A
 * RawConnection binds to the chosen local address and begins a nonblocking connect() in its
 * constructor. connected() later waits for that connect to finish, send() pushes bytes with
 * poll-bounded retries, and reply() reads until replyEnd() finds a whole reply, keeping any
 * surplus in pending_ for the next call. The waits end at steady_clock deadlines, most of them
 * turned into poll timeouts through millisecondsLeft. delivered(), unread(), heardFrom() and
 * closedWithin() look at socket queues with ioctl, poll or MSG_PEEK without consuming data.
 */
#include "tests/tools/backend/RawConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace vomo::test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so a passed deadline makes poll return at once; a negative timeout would make poll
// wait with no end.
int millisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

/// 127.0.0.1:`port`, where the back end listens.
sockaddr_in loopback(int port) {
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    return server;
}

/// The port the socket `fd` connected from; 0 where it cannot tell.
int localPortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // 0 on failure, the same value an unbound socket reports.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

}  // namespace

// Binding before connect makes `from` the source address; local's port stays 0, so the kernel
// picks one. SO_RCVBUF is set before connecting, while the handshake has not yet offered a window.
RawConnection::RawConnection(int port, const std::string& from, int receiveBuffer)
    : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (receiveBuffer > 0)
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    const sockaddr_in server = loopback(port);
    // A failed socket or bind leaves begun_ false, so connected() answers false without waiting.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return;
    begunAt_ = Clock::now();
    const int result = connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    connected_ = result == 0;
    // A nonblocking connect to loopback may finish at once (0) or report EINPROGRESS; any other
    // error leaves begun_ false.
    begun_ = result == 0 || errno == EINPROGRESS;
}

int RawConnection::localPort() const {
    return localPortOf(fd_);
}

bool RawConnection::connected(std::chrono::milliseconds within) {
    // Answers at once when already connected or when no connect is in progress; begun_ is cleared
    // below, so a failed wait is not repeated.
    if (connected_ || !begun_)
        return connected_;
    // A server whose queue of new connections is full drops the handshake, and the kernel tries again a
    // second later and more: a bounded wait.
    begun_ = false;
    pollfd ready{fd_, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    // The deadline counts from begunAt_, not from this call; after POLLOUT, SO_ERROR tells a
    // finished handshake (0) from a refused or failed one.
    connected_ = poll(&ready, 1, millisecondsLeft(begunAt_ + within)) == 1 &&
                 getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    return connected_;
}

RawConnection::~RawConnection() {
    if (fd_ >= 0)
        close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a send on a closed connection into an EPIPE error instead of a
        // SIGPIPE that would end the test process.
        const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        pollfd ready{fd_, POLLOUT, 0};
        // 0 or EAGAIN means the send buffer is full: wait for room until the one 5-second deadline
        // shared by the whole message. Any other error ends the send.
        if (n < 0 && errno != EAGAIN)
            return false;
        if (poll(&ready, 1, millisecondsLeft(until)) != 1)
            return false;
    }
    return true;
}

bool RawConnection::delivered(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        // What the socket keeps of what was sent: bytes not sent yet, and bytes sent that the server's end
        // has not acknowledged.
        int kept = 0;
        if (ioctl(fd_, SIOCOUTQ, &kept) != 0)
            return false;
        if (kept == 0)
            return true;
        if (Clock::now() >= until)
            return false;
        // A busy wait: SIOCOUTQ is read again until it reaches 0 or the limit passes.
        std::this_thread::yield();
    }
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
    pollfd ready{fd_, POLLIN, 0};
    // limit goes to poll as it is, so 0 only looks at what has come already.
    if (poll(&ready, 1, static_cast<int>(limit.count())) <= 0)
        return false;
    char byte = 0;
    const auto n = recv(fd_, &byte, 1, MSG_PEEK);
    // MSG_PEEK leaves the byte for reply(). 0 is the server's FIN, and an error other than EAGAIN,
    // such as a reset, also counts as closed; a waiting byte gives false.
    return n == 0 || (n < 0 && errno != EAGAIN);
}

bool RawConnection::heardFrom() {
    pollfd ready{fd_, POLLIN, 0};
    // A timeout of 0 looks only at what has come; a close makes the socket readable as bytes do.
    return poll(&ready, 1, 0) == 1;
}

std::size_t RawConnection::unread() const {
    int bytes = 0;
    // SIOCINQ counts the bytes in the receive queue; a failed ioctl, or none, gives 0.
    return ioctl(fd_, SIOCINQ, &bytes) == 0 && bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

std::string RawConnection::reply(std::chrono::milliseconds limit, bool headOnly) {
    const auto until = Clock::now() + limit;
    // Leftover bytes from the previous reply come first, so pipelined replies read in one recv are
    // split, not lost; pending_ is cleared because a moved-from string is valid but unspecified.
    std::string got = std::move(pending_);
    pending_.clear();
    auto end = replyEnd(got, headOnly);
    while (end == std::string::npos) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, millisecondsLeft(until)) != 1)
            break;
        char buffer[16384];
        const auto n = recv(fd_, buffer, sizeof buffer, 0);
        // Woken with nothing to read: poll again.
        if (n < 0 && errno == EAGAIN)
            continue;
        // 0 is the server's close and a negative value a failure: what has come is returned as it
        // is.
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
        end = replyEnd(got, headOnly);
    }
    // For example, got holds a 120-byte reply and 30 bytes of the next: end is 120, the 30 bytes
    // go to pending_, and got is cut to 120.
    if (end != std::string::npos && end < got.size()) {
        pending_ = got.substr(end);
        got.resize(end);
    }
    return got;
}

void leave(std::unique_ptr<RawConnection>& connection, Leaving how) {
    switch (how) {
        case Leaving::closes:
            // Destroying the RawConnection closes its socket, which sends a FIN.
            connection.reset();
            break;
        case Leaving::shutsItsSendingSide:
            // Only the sending side is shut: the FIN goes out while the socket stays open to read
            // the server's answer. connection must not be null here or below.
            shutdown(connection->fd(), SHUT_WR);
            break;
        case Leaving::resets: {
            // Linger on with a time of 0 makes the close below send RST instead of FIN.
            const linger abort{1, 0};
            setsockopt(connection->fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            connection.reset();
            break;
        }
    }
}

int sendAndLeave(int port, const std::string& request) {
    // A blocking socket, unlike RawConnection's, so connect and send have finished before the
    // close.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    // The handshake's last step waits for data to go with it (for a fifth of a second at most), and the data
    // waits for the close (the cork): the kernel sends them with the end, together.
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &yes, sizeof yes);
    setsockopt(fd, IPPROTO_TCP, TCP_CORK, &yes, sizeof yes);
    const sockaddr_in server = loopback(port);
    int local = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        local = localPortOf(fd);
    close(fd);
    return local;
}

int closedOf(const std::vector<std::unique_ptr<RawConnection>>& connections, std::size_t atLeast,
             std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    // Each connection is watched until something comes: its close, else bytes (which are not looked at).
    std::vector<bool> watched(connections.size(), true);
    std::size_t count = 0;
    for (;;) {
        std::vector<pollfd> open;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (watched[i]) {
                open.push_back({connections[i]->fd(), POLLIN, 0});
                which.push_back(i);
            }
        }
        // Stops when enough closes are counted, when no connection is still watched, or when poll
        // times out or fails, so the count can be below atLeast.
        if (count >= atLeast || open.empty() || poll(open.data(), open.size(), millisecondsLeft(until)) <= 0)
            return static_cast<int>(count);
        for (std::size_t k = 0; k < open.size(); ++k) {
            if (open[k].revents == 0)
                continue;
            watched[which[k]] = false;
            // poll already reported an event, so a zero wait is enough to tell a close; bytes
            // instead of a close only stop the watching.
            if (connections[which[k]]->closedWithin(std::chrono::milliseconds(0)))
                ++count;
        }
    }
}

std::size_t replyEnd(const std::string& got, bool headOnly) {
    const auto headEnd = got.find("\r\n\r\n");
    // Without the blank line the head is incomplete, and nothing can be judged yet.
    if (headEnd == std::string::npos)
        return std::string::npos;
    const auto length = got.find("\r\nContent-Length: ");
    // A Content-Length found past the head's end lies in a body and is ignored; such a reply,
    // headOnly, or no length ends right after the head.
    if (headOnly || length == std::string::npos || length > headEnd)
        return headEnd + 4;
    // 18 is the length of "\r\nContent-Length: ", so strtoul reads the digits after it. For
    // example, a head ending at 100 with a length of 25 gives 129 (100 + 4 + 25), and npos until
    // 129 bytes have come.
    const auto end = headEnd + 4 + std::strtoul(got.c_str() + length + 18, nullptr, 10);
    return got.size() >= end ? end : std::string::npos;
}

int statusOf(const std::string& reply) {
    // Needs "HTTP/1." at the start and at least 12 bytes, enough for "HTTP/1.1 200"; atoi from
    // offset 9 reads the status digits and stops at the space.
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12)
        return 0;
    return std::atoi(reply.c_str() + 9);
}

}  // namespace vomo::test
