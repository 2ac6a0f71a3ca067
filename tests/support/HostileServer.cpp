/*
 * Runs an HTTP server on a background thread. An acceptor thread polls the listening socket and
 * starts one thread for each connection it accepts. That thread reads the request head, parses it
 * and records it. It then refuses a request with an over-long header line, or answers according to
 * the path. The stopping flag, the open sockets, the connection threads and the recorded requests
 * are all guarded by one mutex. The destructor sets the flag, shuts the open sockets, wakes any
 * pause and joins every thread. Replies read the owner's atomic settings at the moment they are
 * sent.
 */
#include "tests/support/HostileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace vomo::test {
namespace {

// The cast to unsigned char keeps std::tolower away from negative char values, which it does not
// accept.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

/// A gzip member whose one deflate block never ends: after a literal zero byte, every 13 bits say "copy
/// 258 bytes from one byte back" (fixed Huffman codes), so each byte sent inflates to about 159.
class InflatingStream {
  public:
    std::string header() const { return std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10); }

    /// The next compressed bytes, about `copies` * 13 / 8 of them.
    std::string next(std::size_t copies) {
        std::string out;
        if (!started_) {
            started_ = true;
            putBits(0, 1);         // not the final block
            putBits(1, 2);         // fixed Huffman codes
            putCode(0x30 + 0, 8);  // literal 0
        }
        // Each copy adds 13 bits, and draining after each one keeps fewer than 8 bits pending, so
        // the 64-bit buffer never comes near overflowing.
        for (std::size_t i = 0; i < copies; ++i) {
            putCode(0xC5, 8);  // length symbol 285: 258 bytes
            putCode(0, 5);     // distance symbol 0: one byte back
            drain(out);
        }
        // Up to 7 bits stay in bits_ for the next call, so successive calls form one continuous
        // bit stream; the block is never closed.
        return out;
    }

  private:
    void putBits(std::uint32_t value, int count) {
        // Deflate packs bits from the least significant end of each byte; used_ counts the bits
        // still waiting to be written.
        bits_ |= static_cast<std::uint64_t>(value) << used_;
        used_ += count;
    }
    /// Huffman codes go most significant bit first.
    void putCode(std::uint32_t code, int length) {
        // Mirrors the low `length` bits; for example, 0b110 with length 3 becomes 0b011.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        }
        putBits(reversed, length);
    }
    void drain(std::string& out) {
        while (used_ >= 8) {
            out.push_back(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            used_ -= 8;
        }
    }

    bool started_ = false;
    std::uint64_t bits_ = 0;
    int used_ = 0;
};

std::string chunk(std::string_view data) {
    char size[32];
    // Chunk sizes are hexadecimal, so 10 bytes of data give a size line of "a\r\n".
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

}  // namespace

// A linear scan that returns the first match; an absent header and one with an empty value both
// give "".
std::string HostileServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

struct HostileServer::Impl {
    HostileServer& owner;
    int listener = -1;
    int port = 0;
    std::thread acceptor;

    // Guards stopping, connections, open and requests; it is mutable so that the const isStopping
    // and requests can lock it.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<std::thread> connections;
    // Sockets still being served, so that the destructor can shut them down and unblock a thread
    // that is waiting in recv or send.
    std::set<int> open;
    std::vector<Request> requests;

    explicit Impl(HostileServer& server) : owner(server) {}

    bool isStopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    /// Waits up to `seconds`; false when the server stops meanwhile.
    bool pause(double seconds) {
        std::unique_lock lock(mutex);
        // wait_for with a predicate returns true when stopping became true, so the negation is
        // true only when the whole wait elapsed.
        return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    static bool sendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL makes a peer that has gone away produce an error instead of a SIGPIPE
            // that would end the test process; a return of 0 also counts as failure, so the loop
            // cannot spin.
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    /// The request head, up to the blank line; nothing when the client left first.
    static std::optional<std::string> readHead(int fd) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            // A head that grows past 1 MiB without a blank line is given up as though the client
            // had left; the check comes before recv, so the head can overshoot by up to one
            // buffer.
            if (head.size() > (1u << 20)) {
                return std::nullopt;
            }
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return std::nullopt;
            }
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // Any bytes after the blank line, such as a request body, are dropped.
        return head.substr(0, head.find("\r\n\r\n") + 4);
    }

    static Request parse(const std::string& head) {
        Request request;
        request.headBytes = head.size();
        std::size_t start = 0;
        bool first = true;
        while (start < head.size()) {
            std::size_t end = head.find("\r\n", start);
            // Parsing stops at the empty line that ends the head, or where no CRLF follows.
            if (end == std::string::npos || end == start) {
                break;
            }
            std::string line = head.substr(start, end - start);
            // The +2 counts the CRLF, so an 8191-character line measures 8193 and is refused under
            // the 8192 limit.
            request.longestLine = std::max(request.longestLine, line.size() + 2);
            if (first) {
                // The target runs from the first space to the second; on a line with no space the
                // unsigned wrap of space + 1 makes the whole line the target.
                std::size_t space = line.find(' ');
                std::size_t second = line.find(' ', space + 1);
                request.target = line.substr(space + 1, second - space - 1);
                first = false;
            } else if (std::size_t colon = line.find(':'); colon != std::string::npos) {
                // Spaces after the colon are skipped; trailing ones stay in the value.
                std::size_t value = line.find_first_not_of(' ', colon + 1);
                request.headers.emplace_back(line.substr(0, colon),
                                             value == std::string::npos ? "" : line.substr(value));
            }
            start = end + 2;
        }
        return request;
    }

    void serve(int fd) {
        if (auto head = readHead(fd)) {
            Request request = parse(*head);
            // Refused requests are recorded too, so a test can see that the client was turned
            // away.
            request.refused = request.longestLine > kMaxHeaderLine;
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            if (request.refused) {
                sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            } else {
                // The query is cut off before routing, so /ok?x=1 is answered as /ok.
                answer(fd, request.target.substr(0, request.target.find('?')));
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        {
            std::lock_guard lock(mutex);
            // The fd leaves open before it is closed, so the destructor never shuts down a
            // descriptor number that the system may already have reused.
            open.erase(fd);
        }
        ::close(fd);
    }

    void answer(int fd, const std::string& path) {
        const std::string close = "Connection: close\r\n";
        if (path.rfind("/ring/", 0) == 0 || path.rfind("/slow-ring/", 0) == 0) {
            // Both prefixes begin with '/', so the second character tells them apart.
            const bool slow = path[1] == 's';
            const std::string ringPath = slow ? "/slow-ring/" : "/ring/";
            // Clamping to at least 1 keeps the modulo from dividing by zero; with ringSize 2,
            // /ring/1 points to /ring/0, and a non-numeric N reads as 0 and points to 1.
            const int ring = std::max(1, owner.ringSize.load());
            const int next = (std::atoi(path.c_str() + ringPath.size()) + 1) % ring;
            // If the server stops during the wait, the connection closes with no reply.
            if (slow && !pause(owner.dripIntervalSeconds * 5)) {
                return;
            }
            sendAll(fd, "HTTP/1.1 302 Found\r\nLocation: " + ringPath + std::to_string(next) +
                            "\r\nContent-Length: 0\r\n" + close + "\r\n");
        } else if (path == "/drip") {
            const std::size_t total = owner.dripBytes;
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(total) + "\r\n" + close + "\r\n")) {
                return;
            }
            // The wait comes before every byte; at the defaults, 1,000,000 bytes at 0.02 s each
            // would take 20,000 s, so the client has to give up first.
            for (std::size_t i = 0; i < total && pause(owner.dripIntervalSeconds); ++i) {
                if (!sendAll(fd, "x")) {
                    return;
                }
            }
        } else if (path == "/inflate" || path == "/inflate-raw") {
            // /inflate-raw sends neither Content-Length nor chunks, so only the connection closing
            // ends its body.
            const bool chunked = path == "/inflate";
            InflatingStream stream;
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Encoding: gzip\r\n";
            head += chunked ? "Transfer-Encoding: chunked\r\n" : "";
            if (!sendAll(fd, head + close + "\r\n")) {
                return;
            }
            // The gzip header goes out once, in front of the first batch; 4096 copies come to
            // about 6656 compressed bytes that inflate to about 1 MiB.
            std::string first = stream.header() + stream.next(4096);
            if (!sendAll(fd, chunked ? chunk(first) : first)) {
                return;
            }
            // The loop ends only when the server stops or a send fails because the client closed.
            while (!isStopping()) {
                std::string part = stream.next(4096);
                if (!sendAll(fd, chunked ? chunk(part) : part)) {
                    return;
                }
            }
        } else if (path == "/big" || path == "/big-chunked") {
            const bool chunked = path == "/big-chunked";
            const std::size_t total = owner.bigBytes;
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
            head += chunked ? "Transfer-Encoding: chunked\r\n"
                            : "Content-Length: " + std::to_string(total) + "\r\n";
            if (!sendAll(fd, head + close + "\r\n")) {
                return;
            }
            // With the default 64 MiB, this is 1024 blocks of 64 KiB.
            const std::string block(64 * 1024, 'b');
            for (std::size_t sent = 0; sent < total && !isStopping();) {
                // The last part is cut short, so exactly `total` bytes are sent when the loop runs
                // to its end.
                const std::string part = block.substr(0, std::min(block.size(), total - sent));
                if (!sendAll(fd, chunked ? chunk(part) : part)) {
                    return;
                }
                sent += part.size();
            }
            if (chunked) {
                // The zero-size chunk marks the end of a chunked body.
                sendAll(fd, "0\r\n\r\n");
            }
        } else if (path == "/flood") {
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n";
            // Each cookie line is about 58 bytes, so the default of 2000 makes a head of roughly
            // 115 KB.
            for (int i = 0; i < owner.floodCookies; ++i) {
                head += "Set-Cookie: flood" + std::to_string(i) + "=0123456789abcdef0123456789; Path=/\r\n";
            }
            // Content-Length 7 matches the seven bytes of "flooded".
            sendAll(fd, head + close + "\r\nflooded");
        } else if (path == "/headers") {
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\n")) {
                return;
            }
            // No blank line ever follows, so the header section never ends; the empty loop body
            // below is the whole work.
            const std::string filler = "X-Filler: " + std::string(1000, 'f') + "\r\n";
            while (!isStopping() && sendAll(fd, filler)) {
            }
        } else if (path == "/ok") {
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n" + close +
                            "\r\nok");
        } else {
            sendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n" + close + "\r\n");
        }
    }

    void acceptLoop() {
        while (true) {
            pollfd watch{listener, POLLIN, 0};
            // The 50 ms timeout bounds how long a stop goes unnoticed; a failed poll, such as one
            // interrupted by a signal, is simply retried.
            if (::poll(&watch, 1, 50) < 0 || isStopping()) {
                if (isStopping()) {
                    return;
                }
                continue;
            }
            if ((watch.revents & POLLIN) == 0) {
                continue;
            }
            int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) {
                continue;
            }
            std::lock_guard lock(mutex);
            // Checking the flag under the same lock the destructor takes means no socket is added
            // after the destructor has shut down the open ones; one accepted that late is closed
            // instead.
            if (stopping) {
                ::close(fd);
                return;
            }
            open.insert(fd);
            connections.emplace_back([this, fd] { serve(fd); });
        }
    }
};

// Impl keeps a reference to its owner, so answer reads the public atomic settings as they are when
// each reply is sent.
HostileServer::HostileServer() : impl_(std::make_unique<Impl>(*this)) {
    impl_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (impl_->listener < 0 || ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(impl_->listener, 64) != 0 ||
        ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("HostileServer: cannot listen on 127.0.0.1");
    }
    impl_->port = ntohs(address.sin_port);
    // The acceptor starts last, once the port is known; it uses `this`, so the object must not
    // move, which the deleted copy operations help ensure.
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

// Stopping and the shutdowns happen under the lock; the notify then wakes any pause. The acceptor
// is joined before the connection threads because it may still be appending to connections.
HostileServer::~HostileServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        for (int fd : impl_->open) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    impl_->stopped.notify_all();
    impl_->acceptor.join();
    for (auto& connection : impl_->connections) {
        connection.join();
    }
    ::close(impl_->listener);
}

std::string HostileServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + target;
}

std::vector<HostileServer::Request> HostileServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy taken under the lock, so a test can read it while connection threads keep
    // recording.
    return impl_->requests;
}

void HostileServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace vomo::test
