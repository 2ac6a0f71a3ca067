#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "tools/backend/BackendReply.h"
#include "tools/backend/RequestWorkers.h"

namespace vomo::tools {

/// The back end's listening side: HTTP/1.1 on 127.0.0.1 over libmicrohttpd's event loop (epoll, a few
/// threads), which holds every connection without a thread of its own. A whole request goes to the handler on
/// a request thread (`RequestWorkers`) while its connection waits aside, so that a request working on the
/// database never holds up the bytes of the others; a connection let go before, or whose client has left
/// since (while it waited for a place in the backlog, say), is never handed over. It bounds what a client can
/// hold (`HeldConnections`): deadlines for a whole head, body and reply, the connections of one address and
/// of all (past the total, newcomers wait in the backlog for those least at work to give way), the body of a
/// request, the bytes of replies kept unsent. A head is read one way only (`RequestFraming`), and a body
/// refused from its head is read and let go, or its connection closed lingeringly (`LingeringClose`), so that
/// a client that sends before it reads reads the refusal. No exception leaves the library's callbacks.
class HttpListener {
  public:
    /// A request as it came, whole.
    struct Request {
        std::string method;
        /// The target as the request line gave it, escapes and all: "/a//b.ihtml?x=1".
        std::string target;
        /// The connection's source address ("127.0.0.2").
        std::string clientAddress;
        std::string cookie;
        std::string userAgent;
        std::string host;
        std::string acceptEncoding;
        /// A form body (a POST of application/x-www-form-urlencoded); other bodies are read and let go.
        bool form = false;
        std::string body;
    };
    using Handler = std::function<BackendReply(const Request&)>;

    struct Settings {
        /// 0 picks a free port.
        int port = 0;
        /// How many requests may be at the handler at once.
        std::size_t requestThreads = 1;
        /// How long a kept connection waits for its next request (0: it is not kept).
        int keepAliveSeconds = 1;
        /// How long a body may be silent, and a reply's client take nothing (and over as long as a client
        /// reading 4 KB/s needs to read what it holds: `HeldConnections`; the idle time alone once the
        /// listener stops).
        int idleSeconds = 5;
        /// How long a request head may take to come whole, and its body from the head's end (see
        /// `HeldConnections`).
        std::chrono::milliseconds headDeadline{5000};
        std::chrono::milliseconds bodyDeadline{30000};
        /// How long a reply may take to be taken whole, from its first byte.
        std::chrono::milliseconds replyDeadline{30000};
        /// Connections held at once in all, and from one address other than `ownAddress`. The other
        /// addresses hold all but the own address's share between them (`connectionsPerAddress`, at most half
        /// of all); the own address's clients are bounded by the total alone.
        std::size_t connections = 1024;
        std::size_t connectionsPerAddress = 128;
        /// The machine's own clients' address.
        std::string ownAddress = "127.0.0.1";
        /// The largest form body read (413 beyond), and the largest body of any request.
        std::size_t largestForm = 0;
        std::size_t largestBody = 1024 * 1024;
        /// How many new connections may wait to be taken in: past the total, newcomers wait there.
        int listenBacklog = 1024;
        /// How a request thread is started; unset: a `SizedThread` with a stack of
        /// `RequestWorkers::kStackBytes`. Tests make it fail.
        RequestWorkers::Start startThread;
    };

    explicit HttpListener(Handler handler);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    std::optional<platform::foundation::Error> start(const Settings& settings);
    /// Lets the requests at work end and their replies go (a reply whose client has taken nothing for the
    /// idle time is let go), then closes every connection.
    void stop();
    /// The port listened on, once started.
    int port() const;
    /// How many connections are held now (`HeldConnections::held`), and of them replies whose clients are
    /// stalled (`HeldConnections::stalled`).
    std::size_t connectionsHeld() const;
    std::size_t connectionsStalled() const;

    /// The event loop's threads, started with the listener; the request threads and the deadlines' come
    /// with the first requests.
    static constexpr unsigned kEventThreads = 2;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vomo::tools
