#include "tools/backend/HttpListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "tools/backend/BoundedText.h"
#include "tools/backend/HeadDeadlines.h"
#include "tools/backend/RequestWorkers.h"

namespace vomo::tools {

using platform::foundation::Error;
using platform::foundation::logLine;

namespace {

/// One request, from its request line to its end.
struct Exchange {
    MHD_Connection* connection = nullptr;
    HttpListener::Request request;
    bool headSeen = false;
    std::size_t received = 0;
    bool formTooLarge = false;
    /// Given to a request thread (and counted in `inFlight`) until the request ends.
    bool handedOver = false;
    bool replied = false;
    BackendReply reply;
};

/// The socket context of a connection from another address than the machine's own.
char strangerMark;

/// A kind of event said in the log at most once every ten seconds: the first at once, those that follow
/// counted, and said with the next line.
class ThrottledLog {
  public:
    explicit ThrottledLog(std::string what) : what_(std::move(what)) {}

    /// One more event; `detail` is said of the last one.
    void count(const std::string& detail) {
        std::lock_guard lock(mutex_);
        ++count_;
        const auto now = std::chrono::steady_clock::now();
        if (said_ && now - saidAt_ < std::chrono::seconds(10))
            return;
        logLine("vomo-backend: " + std::to_string(count_) + " " + what_ + " (the last: " + detail + ")");
        count_ = 0;
        said_ = true;
        saidAt_ = now;
    }

  private:
    const std::string what_;
    std::mutex mutex_;
    std::size_t count_ = 0;
    bool said_ = false;
    std::chrono::steady_clock::time_point saidAt_;
};

/// A socket's address as text ("127.0.0.2"); empty for none.
std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address == nullptr)
        return "";
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

}  // namespace

struct HttpListener::Impl {
    explicit Impl(Handler h) : handler(std::move(h)) {}

    Handler handler;
    Settings settings;
    MHD_Daemon* daemon = nullptr;
    int port = 0;
    in_addr own{};
    RequestWorkers workers;
    HeadDeadlines deadlines;
    /// Connections from other addresses than `own` that are held. Each event thread lets one through at a
    /// time before it is counted, so the count may pass its bound by as many as there are event threads.
    std::atomic<std::size_t> strangers{0};

    std::mutex mutex;
    std::condition_variable settled;
    bool stopping = false;
    std::size_t inFlight = 0;

    /// What happens to connections (refused at a limit, closed by their clients halfway, cut off) is a
    /// stranger's doing: an attack must not fill the log, so each kind is said in one line at most every
    /// ten seconds, with how many there were.
    ThrottledLog refusals{"connection(s) refused"};
    ThrottledLog troubles{"connection(s) ended in trouble"};
    /// Until the listener runs, the library's words are about starting it, and go to the log as they are.
    std::atomic<bool> listening{false};

    /// Memory for a connection's request head (the body goes to the exchange, the reply's body is the
    /// handler's string): a head of up to about 64 KB is read, a longer one refused (414 for a long target,
    /// 431 for long header lines).
    static constexpr std::size_t kConnectionMemory = 64 * 1024;

    bool isOwn(const sockaddr* address) const {
        return address != nullptr && address->sa_family == AF_INET &&
               reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr == own.s_addr;
    }

    static int socketOf(MHD_Connection* connection) {
        const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        return info != nullptr ? info->connect_fd : -1;
    }

    /// Connections beyond the limits of one address and of all are refused by the event loop itself; this
    /// keeps the machine's own clients their share from the others.
    static MHD_Result acceptPolicy(void* cls, const sockaddr* address, socklen_t) {
        auto& impl = *static_cast<Impl*>(cls);
        if (impl.isOwn(address))
            return MHD_YES;
        const auto others = impl.settings.connections -
                            std::min(impl.settings.connectionsPerAddress, impl.settings.connections / 2);
        // Counted once the connection is held and given back when it closes (`notifyConnection`): the
        // library may still turn down a connection this lets through, and it would never close.
        if (impl.strangers.load() < others)
            return MHD_YES;
        impl.refusals.count("more than " + std::to_string(others) + " from other addresses than " +
                            impl.settings.ownAddress);
        return MHD_NO;
    }

    static void notifyConnection(void* cls, MHD_Connection* connection, void** context,
                                 MHD_ConnectionNotificationCode code) {
        auto& impl = *static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            impl.deadlines.forget(connection);
            if (*context == &strangerMark)
                impl.strangers.fetch_sub(1);
            return;
        }
        const auto* client = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (!impl.isOwn(client != nullptr ? client->client_addr : nullptr)) {
            *context = &strangerMark;
            impl.strangers.fetch_add(1);
        }
        const int socket = socketOf(connection);
        // A reply goes out as soon as it is written, without waiting for the client's acknowledgement of
        // what went before (40 ms a request on Linux).
        int yes = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        impl.deadlines.await(connection, socket, HeadDeadlines::Clock::now() + impl.settings.headDeadline);
    }

    /// A request line has come: the request's state, from here to `requestEnds`.
    static void* requestBegins(void* cls, const char* uri, MHD_Connection* connection) {
        auto& impl = *static_cast<Impl*>(cls);
        auto* exchange = new Exchange;
        exchange->connection = connection;
        exchange->request.target = uri;
        // Within a request, silences have the idle time (the wait between requests is over).
        MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT,
                                  static_cast<unsigned>(impl.settings.idleSeconds));
        return exchange;
    }

    static void requestEnds(void* cls, MHD_Connection* connection, void** context,
                            MHD_RequestTerminationCode code) {
        auto& impl = *static_cast<Impl*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        *context = nullptr;
        if (exchange != nullptr && exchange->handedOver) {
            std::lock_guard lock(impl.mutex);
            --impl.inFlight;
            impl.settled.notify_all();
        }
        delete exchange;
        if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK || impl.settings.keepAliveSeconds <= 0)
            return;
        // A kept connection waits for its next request a short while; its head then has its deadline.
        const auto wait = std::chrono::seconds(impl.settings.keepAliveSeconds);
        MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT,
                                  static_cast<unsigned>(impl.settings.keepAliveSeconds));
        impl.deadlines.await(connection, socketOf(connection),
                             HeadDeadlines::Clock::now() + wait + impl.settings.headDeadline);
    }

    static MHD_Result access(void* cls, MHD_Connection* connection, const char*, const char* method,
                             const char*, const char* upload, size_t* uploadSize, void** context) {
        auto& impl = *static_cast<Impl*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (exchange == nullptr)
            return MHD_NO;
        auto& request = exchange->request;
        if (!exchange->headSeen)
            return impl.head(*exchange, method);
        if (*uploadSize > 0) {
            exchange->received += *uploadSize;
            if (exchange->received > impl.settings.largestBody) {
                // Only a body without a length gets here (a longer length is refused with its head), and
                // no reply can go before a body has been read: the connection ends.
                logLine("vomo-backend: a body past " + std::to_string(impl.settings.largestBody) +
                        " bytes in " + request.method + " " + BoundedText::logged(request.target));
                return MHD_NO;
            }
            if (request.form && !exchange->formTooLarge) {
                // A form past the limit is read to its end all the same (and let go), so that the next
                // request on the connection is read from its start.
                exchange->formTooLarge = request.body.size() + *uploadSize > impl.settings.largestForm;
                if (exchange->formTooLarge)
                    std::string().swap(request.body);
                else
                    request.body.append(upload, *uploadSize);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange->replied)
            return impl.queue(connection, std::move(exchange->reply));
        if (exchange->formTooLarge) {
            logLine("vomo-backend: form too large in " + request.method + " " +
                    BoundedText::logged(request.target));
            return impl.refuse(connection, 413, "The form is too large.");
        }
        {
            std::lock_guard lock(impl.mutex);
            if (impl.stopping)
                return MHD_NO;
            ++impl.inFlight;
            exchange->handedOver = true;
        }
        // The connection waits aside, its bytes untouched, until the reply is there.
        MHD_suspend_connection(connection);
        impl.workers.run([&impl, exchange] {
            try {
                exchange->reply = impl.handler(exchange->request);
            } catch (const std::exception& e) {
                logLine("vomo-backend: " + exchange->request.method + " " +
                        BoundedText::logged(exchange->request.target) + " failed: " + e.what());
                exchange->reply = BackendReply::html("Internal error", 500);
            } catch (...) {
                exchange->reply = BackendReply::html("Internal error", 500);
            }
            exchange->replied = true;
            MHD_resume_connection(exchange->connection);
        });
        return MHD_YES;
    }

    /// The head is whole: what can be refused from it is refused before its body is read.
    MHD_Result head(Exchange& exchange, const char* method) {
        auto* connection = exchange.connection;
        exchange.headSeen = true;
        deadlines.arrived(connection);
        auto& request = exchange.request;
        request.method = method;
        const auto header = [connection](const char* name) {
            const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
            return std::string(value != nullptr ? value : "");
        };
        if (request.method != "GET" && request.method != "POST" && request.method != "HEAD") {
            logLine("vomo-backend: method refused: " + BoundedText::logged(request.method) + " " +
                    BoundedText::logged(request.target));
            return refuse(connection, 405, "Only GET, HEAD and POST are answered here.", true);
        }
        // Nothing inflates a body here, and no client of this back end compresses one.
        const auto encoding = header("Content-Encoding");
        if (!encoding.empty() && platform::foundation::asciiLowercase(encoding) != "identity") {
            logLine("vomo-backend: a body in " + BoundedText::logged(encoding) + " refused in " +
                    request.method + " " + BoundedText::logged(request.target));
            return refuse(connection, 415, "Request bodies are taken as they are, not encoded.");
        }
        const auto length = header("Content-Length");
        if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > settings.largestBody) {
            logLine("vomo-backend: a body of " + BoundedText::logged(length) + " bytes refused in " +
                    request.method + " " + BoundedText::logged(request.target));
            return refuse(connection, 413, "The request body is too large.");
        }
        request.form = request.method == "POST" &&
                       header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
        request.cookie = header("Cookie");
        request.userAgent = header("User-Agent");
        request.host = header("Host");
        request.acceptEncoding = header("Accept-Encoding");
        const auto* client = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        request.clientAddress = addressText(client != nullptr ? client->client_addr : nullptr);
        return MHD_YES;
    }

    MHD_Result refuse(MHD_Connection* connection, unsigned status, const std::string& why,
                      bool allow = false) {
        BackendReply reply;
        reply.status = static_cast<int>(status);
        reply.contentType = "text/plain; charset=UTF-8";
        reply.body = why + "\n";
        if (allow)
            reply.headers.emplace_back("Allow", "GET, HEAD, POST");
        return queue(connection, std::move(reply));
    }

    MHD_Result queue(MHD_Connection* connection, BackendReply reply) {
        // The body goes as the handler made it, freed by the library once sent.
        auto* body = new std::string(std::move(reply.body));
        auto* response = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(), body->data(), [](void* made) { delete static_cast<std::string*>(made); }, body);
        if (response == nullptr) {
            delete body;
            return MHD_NO;
        }
        MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers) {
            if (MHD_add_response_header(response, name.c_str(), value.c_str()) != MHD_YES)
                logLine("vomo-backend: a reply header " + BoundedText::logged(name) + " could not be sent");
        }
        if (settings.keepAliveSeconds <= 0)
            MHD_add_response_header(response, "Connection", "close");
        const auto result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);
        return result;
    }

    static void log(void* cls, const char* format, va_list arguments) {
        auto& impl = *static_cast<Impl*>(cls);
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!impl.listening)
            logLine("vomo-backend: " + line);
        else if (line.rfind("Server reached connection limit", 0) == 0)
            impl.refusals.count("at most " + std::to_string(impl.settings.connectionsPerAddress) +
                                " from one address, " + std::to_string(impl.settings.connections) +
                                " in all");
        else
            impl.troubles.count(line);
    }
};

HttpListener::HttpListener(Handler handler) : impl_(std::make_unique<Impl>(std::move(handler))) {}

HttpListener::~HttpListener() {
    stop();
}

int HttpListener::port() const {
    return impl_->port;
}

std::optional<Error> HttpListener::start(const Settings& settings) {
    auto& impl = *impl_;
    if (impl.daemon != nullptr)
        return Error{"VomoBackend", 1, "already running"};
    impl.settings = settings;
    inet_pton(AF_INET, settings.ownAddress.c_str(), &impl.own);
    impl.workers.setMost(settings.requestThreads);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(settings.port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    const auto function = [](auto* pointer) { return reinterpret_cast<std::intptr_t>(pointer); };
    const MHD_OptionItem options[] = {
        {MHD_OPTION_EXTERNAL_LOGGER, function(&Impl::log), &impl},
        // The library binds with SO_REUSEADDR alone (not SO_REUSEPORT, which would let a second server
        // share the port and take half of the first one's connections).
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, settings.listenBacklog, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, kEventThreads, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<std::intptr_t>(settings.connections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<std::intptr_t>(settings.connectionsPerAddress),
         nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, settings.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, Impl::kConnectionMemory, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, function(&Impl::notifyConnection), &impl},
        {MHD_OPTION_NOTIFY_COMPLETED, function(&Impl::requestEnds), &impl},
        {MHD_OPTION_URI_LOG_CALLBACK, function(&Impl::requestBegins), &impl},
        {MHD_OPTION_END, 0, nullptr},
    };
    impl.daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG,
        static_cast<std::uint16_t>(settings.port), &Impl::acceptPolicy, &impl, &Impl::access, &impl,
        MHD_OPTION_ARRAY, options, MHD_OPTION_END);
    if (impl.daemon == nullptr)
        return Error{"VomoBackend", 4, "cannot listen on 127.0.0.1:" + std::to_string(settings.port)};
    const auto* info = MHD_get_daemon_info(impl.daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl.port = info != nullptr ? info->port : settings.port;
    impl.listening = true;
    return std::nullopt;
}

void HttpListener::stop() {
    auto& impl = *impl_;
    if (impl.daemon == nullptr)
        return;
    {
        // No request is handed over any more, and those handed over end: their replies go out (a client
        // that does not take one is let go after the idle time) before the connections close.
        std::unique_lock lock(impl.mutex);
        impl.stopping = true;
        impl.settled.wait(lock, [&] { return impl.inFlight == 0; });
    }
    MHD_stop_daemon(impl.daemon);
    impl.daemon = nullptr;
    impl.listening = false;
    impl.workers.stop();
    impl.deadlines.stop();
    impl.port = 0;
    impl.strangers = 0;
    std::lock_guard lock(impl.mutex);
    impl.stopping = false;
}

}  // namespace vomo::tools
