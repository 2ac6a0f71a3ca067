#include "tools/backend/TcpProgress.h"

// The kernel's own structure: the C library's copy stops before the byte counts.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

namespace vomo::tools {

namespace {

/// The kernel's state of a listening socket (its TCP_LISTEN).
constexpr std::uint8_t kListening = 10;

/// Whether the kernel filled `member` of a `tcp_info` it gave `size` bytes of.
template <typename Member>
bool told(socklen_t size, std::size_t offset, const Member&) {
    return size >= offset + sizeof(Member);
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
    if (told(size, offsetof(tcp_info, tcpi_notsent_bytes), info.tcpi_notsent_bytes))
        bytes.waiting = info.tcpi_notsent_bytes > 0 || info.tcpi_unacked > 0;
    if (told(size, offsetof(tcp_info, tcpi_snd_wnd), info.tcpi_snd_wnd))
        bytes.window = info.tcpi_snd_wnd;
    return bytes;
}

std::size_t TcpProgress::waitingToBeTaken(int listening) {
    tcp_info info{};
    socklen_t size = sizeof info;
    // A listening socket's count of connections not yet acknowledged stands for those ready to be taken.
    if (getsockopt(listening, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state != kListening ||
        !told(size, offsetof(tcp_info, tcpi_unacked), info.tcpi_unacked))
        return 0;
    return info.tcpi_unacked;
}

}  // namespace vomo::tools
