#include "tests/support/TestServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// The server every test of the client talks to: where it drops a connection the client cannot tell from a
// broken network, the tests that use it fail by chance.

namespace vomo::test {
namespace {

/// One connection of the test's own to the server, as a client whose thread is held up would use it.
class RawConnection {
  public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }

    /// Whether the server closed the connection within `seconds` (it sends nothing unasked).
    bool closedWithin(double seconds) {
        pollfd watch{fd_, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(seconds * 1000)) <= 0)
            return false;
        char byte = 0;
        return ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
    }

    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    /// What the server sent until it had sent `last`, closed, or 10 seconds passed.
    std::string receiveThrough(const std::string& last) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.find(last) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd watch{fd_, POLLIN, 0};
            if (::poll(&watch, 1, 100) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

const std::string kRequest = "GET /late HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

TEST(TestServerTest, AConnectionWhoseRequestComesLateIsStillAnswered) {
    // On a loaded machine a client's thread can be held up between opening its connection and sending
    // on it. Closed meanwhile, the connection ends without a word, which a client retries only on a
    // connection it has used before: the request is lost.
    TestServer server;
    server.reply("/late", TestServer::Reply::text("answered"));
    {
        // Answered once, the server takes the next connection in at once.
        RawConnection first(server.port());
        ASSERT_TRUE(first.connected() && first.send(kRequest));
        ASSERT_NE(first.receiveThrough("answered").find("answered"), std::string::npos);
    }
    // A request a second and a half late: well within what a test waits for an answer.
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    ASSERT_FALSE(connection.closedWithin(1.5)) << "the server closed a connection whose request was late";

    ASSERT_TRUE(connection.send(kRequest));
    const std::string reply = connection.receiveThrough("answered");
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST(TestServerTest, StoppingEndsTheConnectionsItKeepsAtOnce) {
    // A client that outlives the server (a shared one, or one made before it) keeps its connection open:
    // the server must not wait for it to go idle.
    auto server = std::make_unique<TestServer>();
    server->reply("/late", TestServer::Reply::text("answered"));
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(connection.send(kRequest));
    ASSERT_NE(connection.receiveThrough("answered").find("answered"), std::string::npos);

    const auto start = std::chrono::steady_clock::now();
    server.reset();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, TestServer::kKeepAliveSeconds / 2.0);
    EXPECT_TRUE(connection.closedWithin(0));
}

}  // namespace
}  // namespace vomo::test
