#include "tools/backend/TcpProgress.h"

// The kernel's own structures: the C library's copy of tcp_info stops before the byte counts, and it has none
// for the socket diagnostics.
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace vomo::tools {

namespace {

/// The kernel's states of a TCP socket (its TCP_*), as `tcp_info` and the socket diagnostics tell them.
enum State : std::uint8_t {
    kClosed = 7,
    kClosedByClient = 8,  // CLOSE_WAIT: the client's FIN has come
    kLastAcknowledgement = 9,
    kListening = 10,
    kClosing = 11,
};

/// Whether the kernel filled `member` of a `tcp_info` it gave `size` bytes of.
template <typename Member>
bool told(socklen_t size, std::size_t offset, const Member&) {
    return size >= offset + sizeof(Member);
}

/// How many connections made to `address` (IPv4, as a listening socket bound to it tells) wait for the
/// program to take them, with their clients gone: the kernel's sockets of that address in CLOSE_WAIT that no
/// program holds yet (no inode). None where the diagnostics cannot be read.
std::size_t leftWhileWaiting(const sockaddr_in& address) {
    const int diagnostics = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diagnostics < 0)
        return 0;
    // The kernel answers at once; a wait past that is no answer.
    const timeval patience{1, 0};
    setsockopt(diagnostics, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } asked{};
    asked.header.nlmsg_len = sizeof asked;
    asked.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    asked.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    asked.request.sdiag_family = AF_INET;
    asked.request.sdiag_protocol = IPPROTO_TCP;
    asked.request.idiag_states = 1U << kClosedByClient;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    std::size_t left = 0;
    if (sendto(diagnostics, &asked, sizeof asked, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) == static_cast<ssize_t>(sizeof asked)) {
        alignas(nlmsghdr) char buffer[16384];
        for (bool done = false; !done;) {
            const auto got = recv(diagnostics, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            auto size = static_cast<unsigned>(got);
            for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, size);
                 message = NLMSG_NEXT(message, size)) {
                if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
                if (socket->idiag_inode == 0 && socket->id.idiag_sport == address.sin_port &&
                    socket->id.idiag_src[0] == address.sin_addr.s_addr)
                    ++left;
            }
        }
    }
    close(diagnostics);
    return left;
}

}  // namespace

std::optional<TcpProgress::Bytes> TcpProgress::bytesMoved(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        !told(size, offsetof(tcp_info, tcpi_bytes_received), info.tcpi_bytes_received))
        return std::nullopt;
    Bytes bytes;
    bytes.received = info.tcpi_bytes_received;
    bytes.taken = info.tcpi_bytes_acked;
    bytes.segment = info.tcpi_snd_mss;
    bytes.sinceAcknowledged = info.tcpi_last_ack_recv;
    bytes.clientLeft = info.tcpi_state == kClosedByClient || info.tcpi_state == kLastAcknowledgement ||
                       info.tcpi_state == kClosing || info.tcpi_state == kClosed;
    // A connection's count of segments sent again begins with its handshake's.
    bytes.handshakeRetried = info.tcpi_total_retrans > 0 && info.tcpi_bytes_acked == 0;
    if (told(size, offsetof(tcp_info, tcpi_notsent_bytes), info.tcpi_notsent_bytes))
        bytes.waiting = info.tcpi_notsent_bytes > 0 || info.tcpi_unacked > 0;
    if (told(size, offsetof(tcp_info, tcpi_snd_wnd), info.tcpi_snd_wnd))
        bytes.window = info.tcpi_snd_wnd;
    return bytes;
}

std::size_t TcpProgress::waitingToBeTaken(int listening) {
    tcp_info info{};
    socklen_t size = sizeof info;
    // A listening socket's tcpi_unacked is the length of its queue of connections made and not yet taken,
    // its tcpi_sacked the queue's bound.
    if (getsockopt(listening, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state != kListening ||
        !told(size, offsetof(tcp_info, tcpi_sacked), info.tcpi_sacked) || info.tcpi_unacked == 0)
        return 0;
    const std::size_t queued = info.tcpi_unacked;
    // Past its bound (the kernel's own test of a full queue), the kernel drops every newcomer's handshake: no
    // living newcomer gets in to be counted, however many wait outside, and the queue drains only as its
    // connections are taken. Those whose clients left then hold the living back, and count as any other.
    if (queued > info.tcpi_sacked)
        return queued;
    sockaddr_in address{};
    socklen_t addressSize = sizeof address;
    if (getsockname(listening, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0 ||
        address.sin_family != AF_INET)
        return queued;
    return queued - std::min(queued, leftWhileWaiting(address));
}

}  // namespace vomo::tools
