#include "tools/backend/TcpProgress.h"

// The kernel's own structure: the C library's copy stops before the byte counts.
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace vomo::tools {

namespace {

/// A window smaller than this, with bytes waiting, is a client that has stopped taking them.
constexpr std::uint64_t kSmallestWindow = 4096;

}  // namespace

std::optional<TcpProgress::Bytes> TcpProgress::bytesMoved(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return std::nullopt;
    Bytes bytes{info.tcpi_bytes_received, info.tcpi_bytes_acked, false};
    // Older kernels do not tell the client's window: nothing is then taken to be stalled. What the window
    // leaves for bytes waiting to be sent, once those in flight are counted, is what the client can take.
    if (size >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd) {
        const auto inFlight = static_cast<std::uint64_t>(info.tcpi_unacked) * info.tcpi_snd_mss;
        const bool full = info.tcpi_snd_wnd <= inFlight || info.tcpi_snd_wnd - inFlight < kSmallestWindow;
        bytes.stalled = info.tcpi_notsent_bytes > 0 && full;
    }
    return bytes;
}

}  // namespace vomo::tools
