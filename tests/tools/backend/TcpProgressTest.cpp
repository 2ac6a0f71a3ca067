#include "tools/backend/TcpProgress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/tools/backend/ComesTo.h"
#include "tests/tools/backend/RawConnection.h"
#include "tools/backend/ClientPace.h"

namespace vomo::tools {
namespace {

using namespace std::chrono_literals;
using Clock = ClientPace::Clock;

/// A socket listening on `at` (a loopback address), at `port` (0: one the kernel picks, told there), with
/// room for `backlog` connections waiting to be taken; -1 where it cannot be made.
int listeningOn(const char* at, int backlog, int& port) {
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, at, &address.sin_addr);
    socklen_t size = sizeof address;
    if (listening < 0 || bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, backlog) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listening >= 0)
            close(listening);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listening;
}

int listeningOnLoopback(int backlog, int& port) {
    port = 0;
    return listeningOn("127.0.0.1", backlog, port);
}

/// A client's socket connected to `at`:`port` (the call waits for the handshake); -1 where it is not.
int connectedTo(const char* at, int port) {
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, at, &address.sin_addr);
    if (client >= 0 && connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return client;
    if (client >= 0)
        close(client);
    return -1;
}

/// A TCP connection over loopback whose server end is set as the back end sets its connections' (no delay,
/// 16 KB unsent at most) and writes to its client without end, on a thread of its own, as fast as the
/// client takes it.
class Served {
  public:
    /// `receiveBuffer`: the client's (0: the system's).
    explicit Served(int receiveBuffer) {
        int port = 0;
        const int listening = listeningOnLoopback(1, port);
        if (listening >= 0) {
            client_ = std::make_unique<test::RawConnection>(port, "127.0.0.1", receiveBuffer);
            if (client_->connected())
                server_ = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            close(listening);
        }
        if (server_ < 0)
            return;
        opened_ = Clock::now();
        int yes = 1;
        setsockopt(server_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        int unsent = 16 * 1024;
        setsockopt(server_, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsent, sizeof unsent);
        writer_ = std::thread([this] {
            const std::string bytes(64 * 1024, 'x');
            while (!stopping_) {
                pollfd ready{server_, POLLOUT, 0};
                if (poll(&ready, 1, 50) == 1 &&
                    send(server_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 &&
                    errno != EAGAIN)
                    return;
            }
        });
    }
    ~Served() {
        stopping_ = true;
        if (writer_.joinable())
            writer_.join();
        if (server_ >= 0)
            close(server_);
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    bool made() const { return server_ >= 0; }
    int server() const { return server_; }
    int client() const { return client_->fd(); }
    Clock::time_point opened() const { return opened_; }
    /// Reads what has come, `most` bytes at most; how many.
    std::size_t read(std::size_t most) {
        std::vector<char> buffer(64 * 1024);
        std::size_t got = 0;
        while (got < most) {
            const auto n =
                recv(client_->fd(), buffer.data(), std::min(buffer.size(), most - got), MSG_DONTWAIT);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

  private:
    std::unique_ptr<test::RawConnection> client_;
    int server_ = -1;
    Clock::time_point opened_;
    std::atomic<bool> stopping_{false};
    std::thread writer_;
};

TEST(TcpProgressTest, AClientThatReadsNothingStallsAndOnesThatReadAtAPaceNeverDoOverLoopback) {
    // Each client sends a request's worth first; the server's end writes to it all the while. A client that
    // reads keeps real time openly: the kernel's counts move by the real clock, and so are they judged.
    struct Case {
        const char* what;
        int receiveBuffer;
        /// Bytes a second it reads; 0: none; -1: all that comes.
        double pace;
        /// It is done once it has read this much (once it takes nothing, for one that reads none).
        std::size_t reads;
    };
    const Case cases[] = {
        // As a flood's socket: it takes its window and no more.
        {"reads nothing, with a buffer of 2 KB", 2048, 0, 0},
        {"reads nothing, with the system's buffer", 0, 0, 0},
        // Told within seconds, however wide its buffer.
        {"reads nothing, with a buffer of 1 MB", 1 << 20, 0, 0},
        // Its window opens again in steps of tens of kilobytes, seconds apart; past the first, and the next.
        {"reads 50 KB/s", 0, 50000, 200000},
        // In steps of a couple of kilobytes, a third of a second apart.
        {"reads 6 KB/s, with a buffer of 2 KB", 2048, 6000, 30000},
        {"reads 4.5 KB/s, with a buffer of 4 KB", 4096, 4500, 30000},
        {"reads 10 KB/s, with a buffer of 16 KB", 16384, 10000, 60000},
        // A window of 20 KB, taken in steps of 20 KB up to seven seconds apart: a small buffer still.
        {"reads 4.5 KB/s, with a buffer of 20 KB", 20480, 4500, 45000},
        {"reads all that comes", 0, -1, 64 * 1024 * 1024},
    };
    struct Reader {
        std::unique_ptr<Served> served;
        ClientPace pace;
        std::size_t read = 0;
        bool done = false;
        int looks = 0;
        /// Looks at which its client was judged stalled (quiet for longer than it may be), or to take slower
        /// than `kSlowPace`.
        int stalled = 0;
        int slow = 0;
    };
    const std::string request(300, 'r');
    std::vector<Reader> readers;
    for (const auto& c : cases) {
        auto served = std::make_unique<Served>(c.receiveBuffer);
        ASSERT_TRUE(served->made()) << c.what;
        ASSERT_EQ(send(served->client(), request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        const auto opened = served->opened();
        readers.push_back({std::move(served), ClientPace(opened)});
        // Its reply begins as it is opened.
        readers.back().pace.replyBegins(opened);
    }
    const auto started = Clock::now();
    auto next = started;
    const auto allDone = [&] {
        for (const auto& reader : readers) {
            if (!reader.done)
                return false;
        }
        return true;
    };
    while (!allDone() && Clock::now() - started < 30s) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < readers.size(); ++i) {
            auto& reader = readers[i];
            const auto& c = cases[i];
            if (reader.done)
                continue;
            if (c.pace < 0) {
                reader.read += reader.served->read(c.reads - reader.read);
            } else if (c.pace > 0) {
                const auto due =
                    static_cast<std::size_t>(c.pace * std::chrono::duration<double>(now - started).count());
                if (due > reader.read)
                    reader.read += reader.served->read(std::min(due, c.reads) - reader.read);
            }
            const auto moved = TcpProgress::bytesMoved(reader.served->server());
            ASSERT_TRUE(moved) << c.what;
            reader.pace.look(now, *moved);
            ++reader.looks;
            const bool stalled = reader.pace.stalled();
            reader.stalled += stalled ? 1 : 0;
            // (Before its first byte is taken, a client has had no time to take some: the back end does not
            // judge it yet.)
            if (moved->taken > 0 && reader.pace.taking().value_or(0) < ClientPace::kSlowPace)
                ++reader.slow;
            reader.done = c.pace == 0 ? stalled : reader.read >= c.reads;
        }
        // The readers' pace, and of the looks at them.
        next += 20ms;
        std::this_thread::sleep_until(next);
    }
    for (std::size_t i = 0; i < readers.size(); ++i) {
        const auto& reader = readers[i];
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(reader.done) << reader.read << " bytes read";
        const auto& last = reader.pace.last();
        EXPECT_EQ(last.received, request.size());
        EXPECT_GT(last.segment, 0u);
        if (c.pace == 0) {
            EXPECT_TRUE(last.waiting);
            if (c.receiveBuffer > 0) {
                EXPECT_LE(last.taken, 4u * static_cast<std::uint64_t>(c.receiveBuffer))
                    << "its window, and no more";
            }
        } else {
            EXPECT_EQ(reader.stalled, 0) << "of " << reader.looks << " looks, judged stalled";
            EXPECT_EQ(reader.slow, 0) << "of " << reader.looks << " looks, slower than 4 KB/s";
        }
    }
}

TEST(TcpProgressTest, ConnectionsWaitingToBeTakenAreCountedWhileTheirClientsAreThere) {
    // A listening socket that takes nothing: the kernel makes its clients' connections, which wait in its
    // backlog until they are taken. (The kernel makes them on a thread of its own: each count is waited for.)
    // Beside it, one at its port of another address, and one at another port of its address, whose clients
    // leave too. (Another program's client may hold the port on the other address: another port is tried.)
    int port = 0;
    int listening = -1;
    int samePortElsewhere = -1;
    for (int tries = 0; tries < 20 && samePortElsewhere < 0; ++tries) {
        if (listening >= 0)
            close(listening);
        listening = listeningOnLoopback(16, port);
        samePortElsewhere = listeningOn("127.0.0.2", 16, port);
    }
    ASSERT_GE(listening, 0);
    ASSERT_GE(samePortElsewhere, 0);
    int otherPort = 0;
    const int otherPortHere = listeningOn("127.0.0.1", 16, otherPort);
    ASSERT_GE(otherPortHere, 0);
    const auto waitingFor = [](int socket) {
        return [socket] { return TcpProgress::waitingToBeTaken(socket); };
    };
    const auto comesTo = [&](std::size_t count) { return test::comesTo(waitingFor(listening), count); };
    EXPECT_TRUE(comesTo(0));
    std::vector<std::unique_ptr<test::RawConnection>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<test::RawConnection>(port));
        ASSERT_TRUE(clients.back()->connected());
        ASSERT_TRUE(clients.back()->send("GET / HTTP/1.1\r\n\r\n"));
    }
    EXPECT_TRUE(comesTo(5)) << TcpProgress::waitingToBeTaken(listening);
    // Two clients give up while they wait: one closes its socket, one shuts its sending side.
    test::leave(clients[0], test::Leaving::closes);
    test::leave(clients[1], test::Leaving::shutsItsSendingSide);
    EXPECT_TRUE(comesTo(3)) << TcpProgress::waitingToBeTaken(listening);
    // Clients that leave the other listeners' queues are theirs. Each is seen to have left (its listener's
    // count goes from one to none).
    for (const auto& [other, at, otherPortOf] : {std::tuple{otherPortHere, "127.0.0.1", otherPort},
                                                 std::tuple{samePortElsewhere, "127.0.0.2", port}}) {
        SCOPED_TRACE(std::string(at) + ":" + std::to_string(otherPortOf));
        const int client = connectedTo(at, otherPortOf);
        ASSERT_GE(client, 0);
        EXPECT_TRUE(test::comesTo(waitingFor(other), 1u));
        close(client);
        EXPECT_TRUE(test::comesTo(waitingFor(other), 0u));
    }
    EXPECT_EQ(TcpProgress::waitingToBeTaken(listening), 3u);
    close(otherPortHere);
    close(samePortElsewhere);
    // They are taken in the order they came: those whose clients left first, then one whose client is there.
    int taken = -1;
    for (const std::size_t left : {3, 3, 2}) {
        if (taken >= 0)
            close(taken);
        taken = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(taken, 0);
        EXPECT_TRUE(comesTo(left)) << TcpProgress::waitingToBeTaken(listening);
    }
    // A socket that does not listen has none.
    EXPECT_EQ(TcpProgress::waitingToBeTaken(taken), 0u);
    EXPECT_EQ(TcpProgress::waitingToBeTaken(clients[2]->fd()), 0u);
    close(taken);
    close(listening);
}

TEST(TcpProgressTest, AFullQueueCountsEveryConnectionInIt) {
    // A queue of bound 4, which the kernel takes to be full past it (at 5): it then drops every newcomer's
    // handshake, so that none of those outside is seen, and those whose clients left count as any other.
    int port = 0;
    const int listening = listeningOnLoopback(4, port);
    ASSERT_GE(listening, 0);
    const auto waiting = [listening] { return TcpProgress::waitingToBeTaken(listening); };
    std::vector<std::unique_ptr<test::RawConnection>> there;
    for (int i = 0; i < 2; ++i) {
        there.push_back(std::make_unique<test::RawConnection>(port));
        ASSERT_TRUE(there.back()->connected());
    }
    const auto oneLeaves = [&] {
        test::RawConnection leaving(port);
        return leaving.connected();
    };
    ASSERT_TRUE(oneLeaves());
    ASSERT_TRUE(oneLeaves());
    EXPECT_TRUE(test::comesTo(waiting, 2u)) << waiting() << " with room";
    ASSERT_TRUE(oneLeaves());
    EXPECT_TRUE(test::comesTo(waiting, 5u)) << waiting() << " full";
    // One taken (the first to come, whose client is there): room again.
    const int taken = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(taken, 0);
    EXPECT_TRUE(test::comesTo(waiting, 1u)) << waiting() << " with room again";
    close(taken);
    close(listening);
}

TEST(TcpProgressTest, AClientThatClosedItsSideOrResetHasLeft) {
    struct Case {
        const char* what;
        /// How the client leaves once its request is sent; none: it stays.
        std::optional<test::Leaving> leaves;
    };
    const Case cases[] = {
        {"stays there", std::nullopt},
        {"closes its socket", test::Leaving::closes},
        {"shuts its sending side", test::Leaving::shutsItsSendingSide},
        {"resets", test::Leaving::resets},
    };
    const std::string request = "GET / HTTP/1.1\r\n\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int port = 0;
        const int listening = listeningOnLoopback(1, port);
        ASSERT_GE(listening, 0);
        auto client = std::make_unique<test::RawConnection>(port);
        ASSERT_TRUE(client->connected());
        const int server = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        close(listening);
        ASSERT_GE(server, 0);
        ASSERT_TRUE(client->send(request));
        ASSERT_TRUE(client->delivered(10s));
        const auto moved = [server] { return TcpProgress::bytesMoved(server); };
        if (c.leaves) {
            test::leave(client, *c.leaves);
            EXPECT_TRUE(test::comesTo([&] { return moved() && moved()->clientLeft; }, true));
        } else {
            ASSERT_TRUE(moved());
            EXPECT_EQ(moved()->received, request.size());
            EXPECT_FALSE(moved()->clientLeft);
        }
        close(server);
    }
}

TEST(TcpProgressTest, AHandshakeTheKernelSentItsSideOfAgainIsTold) {
    // A listener that defers its connections to their clients' first bytes: the kernel sends its side of the
    // handshake again where they have not come within a second, and then takes the connection in. A client
    // that sends at once has its connection made with the handshake's first sending.
    int port = 0;
    const int listening = listeningOnLoopback(4, port);
    ASSERT_GE(listening, 0);
    const int deferred = 1;
    ASSERT_EQ(setsockopt(listening, IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferred, sizeof deferred), 0);
    test::RawConnection sends(port);
    test::RawConnection silent(port);
    ASSERT_TRUE(sends.connected());
    ASSERT_TRUE(silent.connected());
    ASSERT_TRUE(sends.send("GET / HTTP/1.1\r\n\r\n"));
    std::optional<bool> retried[2];
    for (int taken = 0; taken < 2; ++taken) {
        pollfd ready{listening, POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 10000), 1);
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int server = accept4(listening, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        ASSERT_GE(server, 0);
        const auto moved = TcpProgress::bytesMoved(server);
        ASSERT_TRUE(moved);
        retried[ntohs(peer.sin_port) == silent.localPort() ? 1 : 0] = moved->handshakeRetried;
        close(server);
    }
    EXPECT_EQ(retried[0], std::optional(false)) << "the client that sent at once";
    EXPECT_EQ(retried[1], std::optional(true)) << "the silent client";
    close(listening);
}

}  // namespace
}  // namespace vomo::tools
