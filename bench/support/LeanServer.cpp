/*
 * Runs a minimal keep-alive HTTP responder in a forked child process. The constructor binds a
 * loopback listener to a port the kernel picks, forks, and keeps only the port in the parent. The
 * child runs `serve` until it is killed. `serve` builds every full response in advance, polls the
 * listener and its clients, and splits the buffered bytes into requests at each blank line. It
 * answers each request with the reply whose prefix is the longest match for the target. The
 * destructor kills the child and reaps it.
 */
#include "bench/support/LeanServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace vomo::bench {
namespace {

/// Writes all of `bytes`; false when the peer went.
bool writeAll(int fd, const std::string& bytes) {
    // `send` may write only part of the bytes, so the loop continues from the offset it reached.
    std::size_t at = 0;
    while (at < bytes.size()) {
        // With MSG_NOSIGNAL, writing to a closed peer returns an error instead of raising SIGPIPE
        // in the child.
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

/// The child's whole life: accept, read requests, answer each with its canned reply, until killed.
[[noreturn]] void serve(int listener, const std::vector<std::pair<std::string, std::string>>& bodies) {
    // Each reply whole, head and body, so that it goes out in one write.
    std::vector<std::pair<std::string, std::string>> replies;
    // Content-Length is taken from the body size, which lets the client find the end of the reply
    // on a connection that stays open.
    for (const auto& [prefix, body] : bodies) {
        replies.emplace_back(prefix,
                             "HTTP/1.1 200 OK\r\nContent-Type: text/html;charset=UTF-8\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body);
    }
    // The listener sits at index 0; each accepted client is added after it.
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    std::map<int, std::string> pending;
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            ::_exit(1);
        // Walking backwards means that erasing entry i leaves the entries not yet visited where
        // they were.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            const int fd = fds[i].fd;
            if (fd == listener) {
                // A failed accept is ignored; the listener is polled again on the next pass.
                const int client = ::accept(listener, nullptr, nullptr);
                if (client >= 0) {
                    // TCP_NODELAY sends small replies without delay, instead of holding them back
                    // to merge with later data.
                    const int one = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    fds.push_back({client, POLLIN, 0});
                }
                continue;
            }
            char buffer[16384];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // A result of 0 means the peer closed, and a negative one is an error; either way the
            // connection is closed below.
            bool open = n > 0;
            if (open) {
                std::string& in = pending[fd];
                in.append(buffer, static_cast<std::size_t>(n));
                // Requests are GETs without a body: each ends at its blank line.
                for (auto end = in.find("\r\n\r\n"); open && end != std::string::npos;
                     end = in.find("\r\n\r\n")) {
                    const auto space = in.find(' ');
                    // The target lies between the first two spaces: "GET /a/b HTTP/1.1" gives
                    // "/a/b".
                    const auto targetEnd = space == std::string::npos ? space : in.find(' ', space + 1);
                    // A target not found inside this request's head is left empty; it then matches
                    // no prefix and gets the first reply.
                    const std::string target = targetEnd == std::string::npos || targetEnd > end
                                                   ? std::string()
                                                   : in.substr(space + 1, targetEnd - space - 1);
                    // The strict > means the longest prefix wins, and the first of equal length;
                    // with "/a" and "/a/b", the target "/a/b/c" gets the "/a/b" reply.
                    const std::string* reply = &replies.front().second;
                    std::size_t best = 0;
                    for (const auto& [prefix, bytes] : replies) {
                        if (prefix.size() > best && target.compare(0, prefix.size(), prefix) == 0) {
                            best = prefix.size();
                            reply = &bytes;
                        }
                    }
                    open = writeAll(fd, *reply);
                    // The 4 accounts for the "\r\n\r\n" that ends the request.
                    in.erase(0, end + 4);
                }
            }
            if (!open) {
                ::close(fd);
                pending.erase(fd);
                // `pending` and the poll entry go together, so a later descriptor with the same
                // number starts with an empty buffer.
                fds.erase(fds.begin() + static_cast<long>(i));
            }
        }
    }
}

}  // namespace

LeanServer::LeanServer(std::vector<std::pair<std::string, std::string>> replies) {
    if (replies.empty())
        return;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero so that bind picks a free one; getsockname then reads that port
    // back into `address`.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 128) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    const pid_t parent = ::getpid();
    child_ = ::fork();
    if (child_ == 0) {
        // Goes with the program, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the child would already have a different
        // parent, so it exits right away.
        if (::getppid() != parent)
            ::_exit(0);
        serve(listener, replies);
    }
    ::close(listener);
    if (child_ > 0)
        port_ = ntohs(address.sin_port);
}

LeanServer::~LeanServer() {
    // waitpid reaps the killed child, so it does not linger as a zombie.
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
}

std::string LeanServer::baseUrl() const {
    // When the server is not running, `port_` is 0 and the URL ends in ":0".
    return "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace vomo::bench
