/*
 * Tests raiseListenBacklog against real loopback sockets. A Listener binds and listens with a
 * chosen backlog but never accepts. connectedAtOnce fires a burst of non-blocking connects at it
 * and counts how many the kernel completes within half a second. With a backlog of 1 some of
 * twenty are expected not to complete, and after raising the backlog to 128 all twenty are. A port
 * whose listener has already closed must make the call return false.
 */
#include "platform/foundation/ListenBacklog.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

/// A socket listening on 127.0.0.1 with the backlog given, never accepting, and its port.
struct Listener {
    // The socket is made in the member initializer, so the constructor only binds and listens; if
    // any step fails, port stays 0, which each test asserts against.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;

    explicit Listener(int backlog) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The zeroed address leaves port 0, so the kernel picks a free port and getsockname reads
        // it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, backlog) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~Listener() { close(fd); }
};

/// Opens `count` connections to `port` at once and waits up to half a second for them: how many the
/// kernel completed (a dropped one would be tried again only after a second).
int connectedAtOnce(int port, int count) {
    std::vector<pollfd> clients;
    for (int i = 0; i < count; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        // A non-blocking connect usually returns at once with the handshake still under way, so
        // its result is ignored and completion is judged by poll and SO_ERROR below.
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        clients.push_back({fd, POLLOUT, 0});
    }
    // One half-second wait for all of them together.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int connected = 0;
    std::vector<pollfd> pending = clients;
    while (!pending.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A poll that times out or fails ends the count, and sockets still pending are then
        // counted as not connected.
        if (left.count() <= 0 || poll(pending.data(), pending.size(), static_cast<int>(left.count())) <= 0) {
            break;
        }
        std::vector<pollfd> still;
        for (const auto& client : pending) {
            if ((client.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) {
                still.push_back({client.fd, POLLOUT, 0});
                continue;
            }
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            // POLLERR or POLLHUP also land here, and SO_ERROR tells a completed connection (0)
            // from a refused or reset one.
            connected += error == 0 ? 1 : 0;
        }
        pending = std::move(still);
    }
    for (const auto& client : clients) {
        close(client.fd);
    }
    return connected;
}

TEST(ListenBacklogTest, AServerThatDoesNotAcceptYetHoldsEveryConnectionOpenedAtOnce) {
    Listener small(1);
    ASSERT_GT(small.port, 0);
    EXPECT_LT(connectedAtOnce(small.port, 20), 20) << "a backlog of 1 drops some of twenty";

    Listener raised(1);
    ASSERT_GT(raised.port, 0);
    EXPECT_TRUE(platform::foundation::raiseListenBacklog(raised.port, 128));
    EXPECT_EQ(connectedAtOnce(raised.port, 20), 20);
}

TEST(ListenBacklogTest, APortNoSocketListensOnIsLeftAlone) {
    int port = 0;
    {
        // The listener closes at the end of this block, so the port was a real one but nothing
        // listens on it when raiseListenBacklog is called.
        Listener closed(1);
        port = closed.port;
    }
    ASSERT_GT(port, 0);
    EXPECT_FALSE(platform::foundation::raiseListenBacklog(port, 128));
}

}  // namespace
