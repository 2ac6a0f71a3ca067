#include "tests/support/TestServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <utility>

#include "platform/foundation/ListenBacklog.h"
#include "platform/foundation/Text.h"

namespace vomo::test {
namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int localPort(int fd, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                  : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0 || address.ss_family != AF_INET) {
        return -1;
    }
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

/// cpp-httplib gives a handler no way to drop its connection, so find the server-side socket of that
/// connection among the process's descriptors (local port = ours, peer port = the client's, or any
/// client's when `clientPort` is 0) and shut it down; the server then fails to read or write on it and
/// closes it.
void dropConnection(int serverPort, int clientPort) {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return;
    }
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) {
            continue;
        }
        const int peerPort = localPort(static_cast<int>(fd), true);
        if (localPort(static_cast<int>(fd), false) == serverPort && peerPort > 0 &&
            (clientPort == 0 || peerPort == clientPort)) {
            shutdown(static_cast<int>(fd), SHUT_RDWR);
        }
    }
    closedir(dir);
}

using platform::foundation::hexDigitValue;

std::string formDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
                   hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string TestServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

bool TestServer::Request::hasHeader(const std::string& name) const {
    for (const auto& entry : headers) {
        if (equalsIgnoringCase(entry.first, name)) {
            return true;
        }
    }
    return false;
}

std::map<std::string, std::string> TestServer::Request::form() const {
    std::map<std::string, std::string> fields;
    const std::string& source = method == "GET" ? query : body;
    std::size_t start = 0;
    while (start <= source.size() && !source.empty()) {
        std::size_t end = source.find('&', start);
        if (end == std::string::npos) {
            end = source.size();
        }
        std::string pair = source.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            std::string key = formDecode(pair.substr(0, equals));
            std::string value = equals == std::string::npos ? "" : formDecode(pair.substr(equals + 1));
            fields[key] = value;
        }
        start = end + 1;
    }
    return fields;
}

TestServer::Reply TestServer::Reply::text(std::string body, int status) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}

TestServer::Reply TestServer::Reply::json(std::string body, int status) {
    return bytes(std::move(body), "application/json; charset=utf-8", status);
}

TestServer::Reply TestServer::Reply::html(std::string body, int status) {
    return bytes(std::move(body), "text/html; charset=utf-8", status);
}

TestServer::Reply TestServer::Reply::bytes(std::string body, std::string contentType, int status) {
    Reply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.status = status;
    return r;
}

TestServer::Reply TestServer::Reply::silence() {
    Reply r;
    r.silent = true;
    return r;
}

TestServer::Reply TestServer::Reply::heldBack(Reply reply) {
    reply.held = true;
    return reply;
}

TestServer::Reply TestServer::Reply::closed() {
    Reply r;
    r.closeConnection = true;
    return r;
}

struct TestServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    /// Ready once the accept loop and every connection's thread have ended.
    std::future<void> listenDone;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool released = false;
    /// Held replies by order of arrival, and how many of the first of them may go.
    std::uint64_t heldArrived = 0;
    std::uint64_t heldReleased = 0;
    std::vector<Request> received;
    std::map<std::string, Reply> standing;
    std::map<std::string, std::deque<Reply>> once;
    Reply fallback = Reply::text("not found", 404);

    Reply choose(const std::string& path) {
        auto queued = once.find(path);
        if (queued != once.end() && !queued->second.empty()) {
            Reply r = std::move(queued->second.front());
            queued->second.pop_front();
            return r;
        }
        auto it = standing.find(path);
        return it != standing.end() ? it->second : fallback;
    }

    void handle(const httplib::Request& req, httplib::Response& res, int serverPort) {
        Request record;
        record.method = req.method;
        record.target = req.target;
        std::size_t question = req.target.find('?');
        record.path = req.target.substr(0, question);
        record.query = question == std::string::npos ? "" : req.target.substr(question + 1);
        for (const auto& [name, value] : req.headers) {
            record.headers.emplace_back(name, value);
        }
        record.body = req.body;

        Reply r;
        {
            std::unique_lock lock(mutex);
            received.push_back(record);
            r = choose(record.path);
            if (r.delaySeconds > 0) {
                wake.wait_for(lock, std::chrono::duration<double>(r.delaySeconds), [&] { return stopping; });
            }
            const std::uint64_t heldNumber = r.held ? ++heldArrived : 0;
            if (r.held) {
                wake.wait(lock, [&] { return stopping || heldReleased >= heldNumber; });
            }
            if (r.silent) {
                wake.wait(lock, [&] { return stopping || released; });
            }
            if (r.held && heldReleased < heldNumber) {
                r.closeConnection = true;
            }
        }
        if (r.silent || r.closeConnection) {
            dropConnection(serverPort, req.remote_port);
            res.status = 500;
            return;
        }
        res.status = r.status;
        for (const auto& [name, value] : r.headers) {
            res.headers.emplace(name, value);
        }
        res.set_content(r.body, r.contentType.c_str());
        // As the sample back end: nothing is compressed over loopback (the client's Accept-Encoding is
        // recorded above as it came). The request is the server's own object, handed over as const.
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
    }
};

TestServer::TestServer() : impl_(std::make_unique<Impl>()) {
    // The wait covers a connection's first request too: a client held up on a loaded machine between
    // opening a connection and sending on it lost its request to a short one (a new connection that ends
    // without a word is not tried again). Stopping ends the connections it keeps (see the destructor).
    impl_->server.set_keep_alive_timeout(kKeepAliveSeconds);
    // A reply's head and body go out in separate writes: without this the body would wait for the
    // client's delayed acknowledgement of the head (40 ms on Linux).
    impl_->server.set_tcp_nodelay(true);
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the test server cannot bind a port on 127.0.0.1");
    }
    // A kept-alive connection holds a thread: room for two clients of 50 requests at once each. They are
    // made before the server is handed over: made by its accept loop, they held the first connection back
    // (over a second under the sanitizers on a loaded machine), out of the time a client allows a reply.
    httplib::TaskQueue* threads = new httplib::ThreadPool(128);
    impl_->server.new_task_queue = [threads]() mutable {
        return threads != nullptr ? std::exchange(threads, nullptr) : new httplib::ThreadPool(128);
    };
    // Fifty requests at once must not wait a second for connections the kernel dropped.
    platform::foundation::raiseListenBacklog(port_, 128);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->handle(req, res, port_);
    };
    std::promise<void> ended;
    impl_->listenDone = ended.get_future();
    const char* anything = ".*";
    impl_->server.Get(anything, handler);
    impl_->server.Post(anything, handler);
    impl_->server.Put(anything, handler);
    impl_->server.Delete(anything, handler);
    impl_->server.Patch(anything, handler);
    impl_->server.Options(anything, handler);
    impl_->thread = std::thread([this, ended = std::move(ended)]() mutable {
        impl_->server.listen_after_bind();
        impl_->listenEnded = true;
        ended.set_value();
    });
    // stop() does nothing to a server whose accept loop has not begun, so wait for it to begin.
    while (!impl_->server.is_running() && !impl_->listenEnded) {
        std::this_thread::yield();
    }
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    // A kept connection holds its thread until the keep-alive wait ends, and the server waits for its
    // threads: it ends them now, again until it is done, in case one came in as it stopped.
    do {
        dropConnection(port_, 0);
    } while (impl_->listenDone.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::string TestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TestServer::url(const std::string& target) const {
    return baseUrl() + target;
}

void TestServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->standing[path] = std::move(reply);
}

void TestServer::replyOnce(const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->once[path].push_back(std::move(reply));
}

void TestServer::setDefaultReply(Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

std::vector<TestServer::Request> TestServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::size_t TestServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

TestServer::Request TestServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.empty() ? Request{} : impl_->received.back();
}

void TestServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

void TestServer::releaseHeld() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->heldReleased = impl_->heldArrived;
    }
    impl_->wake.notify_all();
}

void TestServer::releaseSilent() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->released = true;
    }
    impl_->wake.notify_all();
}

}  // namespace vomo::test
