#include "tools/backend/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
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
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "tools/backend/BoundedText.h"
#include "tools/backend/HeldConnections.h"
#include "tools/backend/LingeringClose.h"
#include "tools/backend/RequestFraming.h"
#include "tools/backend/RequestWorkers.h"
#include "tools/backend/TcpProgress.h"
#include "tools/backend/ThrottledLog.h"

namespace vomo::tools {

using platform::foundation::Error;
using platform::foundation::logLine;

namespace {

/// One request, from its request line to its end.
struct Exchange {
    MHD_Connection* connection = nullptr;
    HttpListener::Request request;
    /// Where the request line's target lies in the event loop's memory, as it came (`request.target`).
    const char* targetAt = nullptr;
    bool headSeen = false;
    bool whole = false;
    std::size_t received = 0;
    bool formTooLarge = false;
    /// Refused from its head, and answered so once its body has been read and let go.
    std::optional<BackendReply> refusal;
    /// The connection ends after the reply: what follows this request on it cannot be told from its body.
    bool closeAfter = false;
    /// What the event loop reads of the connection for this request, where that can be told: the head as it
    /// came and a body of a known length (not one in chunks).
    std::optional<std::uint64_t> bytes;
    /// Given to a request thread (and counted in `inFlight`) until the request ends.
    bool handedOver = false;
    bool replied = false;
    BackendReply reply;
};

/// A socket's IPv4 address (network order); 0 for none or another family.
std::uint32_t ipv4Of(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET)
        return 0;
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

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

const sockaddr* clientOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info != nullptr ? info->client_addr : nullptr;
}

int socketOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    return info != nullptr ? info->connect_fd : -1;
}

/// Where a request's head lies in the event loop's memory. libmicrohttpd 0.9.75 reads a head in place, in a
/// buffer of the connection's memory: the method is at the request line's first byte, the head's size counts
/// from there to the blank line's end, and the target, the version, and a header's name and value point into
/// their lines, the spaces after the method and the target, the colons and the line ends turned to NUL
/// bytes. A line folded onto a header moves that name to memory of its own, after the buffer (and clears
/// where it was); a buffer that must grow past such a name then moves what it has not read yet beyond it.
struct HeadBytes {
    const char* begin = nullptr;
    std::size_t size = 0;

    /// `at`'s offset in the head; RequestFraming::kNowhere for a byte outside it.
    std::size_t offsetOf(const char* at) const {
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        const auto first = reinterpret_cast<std::uintptr_t>(begin);
        return at != nullptr && address >= first && address - first < size ? address - first
                                                                           : RequestFraming::kNowhere;
    }
};

/// Whether the library running is the one whose layout of a head is known: another keeps its head otherwise,
/// and its bytes are not read (a NUL, or a line that begins with a colon, then ends the head untold).
bool headLayoutKnown() {
    static const bool known = std::string_view(MHD_get_version()) == "0.9.75";
    return known;
}

std::optional<HeadBytes> headBytesOf(MHD_Connection* connection, const char* method, std::size_t memory) {
    if (!headLayoutKnown())
        return std::nullopt;
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    if (info == nullptr || method == nullptr || info->header_size == 0 || info->header_size > memory)
        return std::nullopt;
    return HeadBytes{method, info->header_size};
}

/// What a request's head says of where its body ends, and whether the event loop read every byte of it as
/// one of its lines (`RequestFraming::kept`), where its bytes are known (`head`). `target` is the request
/// line's target as it came, which lies at `targetAt` in the event loop's memory. Nothing may leave the
/// library's callback: a line that cannot be taken in (no memory) stops the reading, and the framing says it
/// cannot tell.
std::optional<RequestFraming> framingOf(MHD_Connection* connection, const std::optional<HeadBytes>& head,
                                        std::string_view method, const char* version, const char* targetAt,
                                        std::string_view target) {
    struct Reading {
        RequestFraming framing;
        bool failed = false;
        std::optional<HeadBytes> head;
    } reading;
    try {
        reading.framing.method(method);
        reading.framing.target(target);
    } catch (...) {
        return std::nullopt;
    }
    reading.head = head;
    MHD_get_connection_values_n(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, std::size_t keySize, const char* value,
           std::size_t valueSize) noexcept {
            auto& reading = *static_cast<Reading*>(cls);
            RequestFraming::Place place;
            if (reading.head)
                place = {reading.head->offsetOf(key), reading.head->offsetOf(value)};
            try {
                reading.framing.add(
                    std::string_view(key != nullptr ? key : "", key != nullptr ? keySize : 0),
                    std::string_view(value != nullptr ? value : "", value != nullptr ? valueSize : 0), place);
            } catch (...) {
                reading.failed = true;
                return MHD_NO;
            }
            return MHD_YES;
        },
        &reading);
    if (reading.failed)
        return std::nullopt;
    // The version ends the request line's text ("HTTP/1.1": the event loop has refused any other form).
    const auto versionOffset = head ? head->offsetOf(version) : RequestFraming::kNowhere;
    const auto targetOffset = head ? head->offsetOf(targetAt) : RequestFraming::kNowhere;
    if (versionOffset != RequestFraming::kNowhere && targetOffset != RequestFraming::kNowhere) {
        try {
            reading.framing.kept(
                std::string_view(head->begin, head->size),
                {targetOffset, versionOffset, versionOffset + std::string_view(version).size()});
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::move(reading.framing);
}

/// What a connection carries past its requests, from its opening to its close.
struct ConnectionState {
    /// It is closed with bytes of its client's still unread (a body refused from its head): it lingers.
    bool lingers = false;
    /// Where the event loop's buffer of the connection's requests begins, as its heads showed (see
    /// `skippedBefore`).
    const char* buffer = nullptr;
};

ConnectionState* stateOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<ConnectionState*>(info->socket_context) : nullptr;
}

/// The bytes the event loop skipped before a head (the empty lines it takes no request for: a CR LF some
/// clients send after a body), where that can be told. libmicrohttpd 0.9.75 reads each request of a
/// connection from the start of one buffer (what came after the request before is moved there), and steps
/// over empty lines before a request line: the head begins as many bytes into that buffer. The first head
/// of a connection shows where the buffer begins (a connection does not begin with an empty line, as a rule;
/// where one did, its bytes are not told).
std::optional<std::uint64_t> skippedBefore(MHD_Connection* connection, const HeadBytes& head,
                                           std::size_t memory) {
    auto* state = stateOf(connection);
    if (state == nullptr)
        return std::nullopt;
    const auto at = reinterpret_cast<std::uintptr_t>(head.begin);
    if (state->buffer == nullptr || at < reinterpret_cast<std::uintptr_t>(state->buffer))
        state->buffer = head.begin;
    const auto skipped = at - reinterpret_cast<std::uintptr_t>(state->buffer);
    if (skipped >= memory)
        return std::nullopt;
    return skipped;
}

/// An event loop's thread has just let a request go, not handed over, as its client had left
/// (`HeldConnections::setLeft`, told on the thread that asks to hand it over): the library, told to close the
/// connection, reports it as the application's internal error, which it is not. Its next line on this thread
/// is that report; the flag ends with the request (`requestEnds`) where no such line comes.
thread_local bool letGoAsItsClientLeft = false;

/// How the library reports a request that the application closed instead of answering.
constexpr std::string_view kClosedByTheApplication = "Application reported internal error";

}  // namespace

struct HttpListener::Impl {
    explicit Impl(Handler h) : handler(std::move(h)) {}

    Handler handler;
    Settings settings;
    MHD_Daemon* daemon = nullptr;
    int port = 0;
    /// The listening socket, while the event loop runs (-1 else): newcomers wait in its backlog.
    std::atomic<int> listener{-1};
    RequestWorkers workers;
    HeldConnections held;
    LingeringClose lingering;

    std::mutex mutex;
    std::condition_variable settled;
    bool stopping = false;
    std::size_t inFlight = 0;

    /// What happens to connections (refused at a limit, let go for a newer one, closed by their clients
    /// halfway, cut off) is a stranger's doing: an attack must not fill the log, so each kind is said in one
    /// line at most every ten seconds, with how many there were.
    ThrottledLog refusals{"connection(s) refused"};
    ThrottledLog givenWay{
        "connection(s) let go for newer ones: waiting for a request, or cut within a head, body or reply"};
    ThrottledLog troubles{"connection(s) ended in trouble"};
    ThrottledLog unserved{"request(s) answered 503: no thread could take them"};
    ThrottledLog abandoned{"request(s) not done: their clients had left before they were handed over"};
    /// Until the listener runs, the library's words are about starting it, and go to the log as they are.
    std::atomic<bool> listening{false};

    /// Memory for a connection's request head (the body goes to the exchange, the reply's body is the
    /// handler's string): a head of up to about 64 KB is read, a longer one refused (414 for a long target,
    /// 431 for long header lines).
    static constexpr std::size_t kConnectionMemory = 64 * 1024;
    /// Bytes of replies a connection's socket holds unsent at most.
    static constexpr int kMostUnsent = 16 * 1024;

    /// Connections are counted, and refused or given way to, as the event loop takes them
    /// (`HeldConnections`): counted at once, and once, whichever of the loop's threads takes them.
    static void notifyConnection(void* cls, MHD_Connection* connection, void** context,
                                 MHD_ConnectionNotificationCode code) {
        auto& impl = *static_cast<Impl*>(cls);
        const int socket = socketOf(connection);
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            impl.held.closed(connection);
            auto* state = static_cast<ConnectionState*>(*context);
            *context = nullptr;
            // The library closes its descriptor next: a copy keeps the socket for its lingering.
            if (state != nullptr && state->lingers && socket >= 0) {
                const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
                if (copy >= 0)
                    impl.lingering.take(copy);
            }
            delete state;
            return;
        }
        try {
            *context = new ConnectionState;
            // A reply goes out as soon as it is written, without waiting for the client's acknowledgement of
            // what went before (40 ms a request on Linux).
            int yes = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            // The kernel keeps at most this much of a reply that the client has not taken yet: by itself it
            // would take megabytes of replies for a client that pipelines requests and reads none, and the
            // requests would be done (and their connection counted at work) all that while.
            int unsent = kMostUnsent;
            setsockopt(socket, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsent, sizeof unsent);
            const auto* client = clientOf(connection);
            const auto admission =
                impl.held.admit(connection, socket, ipv4Of(client),
                                HeldConnections::Clock::now() + impl.settings.headDeadline);
            if (admission == HeldConnections::Admission::refused)
                impl.refusals.count("from " + addressText(client) +
                                    ", every connection within its bound busy");
            else if (admission == HeldConnections::Admission::heldInPlaceOfAnother)
                impl.givenWay.count("for one from " + addressText(client));
        } catch (...) {
            // A connection that could not be counted is not held.
            ::shutdown(socket, SHUT_RDWR);
        }
    }

    /// A request line has come: the request's state, from here to `requestEnds`.
    static void* requestBegins(void* cls, const char* uri, MHD_Connection* connection) {
        auto& impl = *static_cast<Impl*>(cls);
        try {
            auto exchange = std::make_unique<Exchange>();
            exchange->connection = connection;
            exchange->request.target = uri;
            exchange->targetAt = uri;
            impl.held.begins(connection);
            return exchange.release();
        } catch (...) {
            return nullptr;  // `access` ends the connection
        }
    }

    static void requestEnds(void* cls, MHD_Connection* connection, void** context,
                            MHD_RequestTerminationCode code) {
        auto& impl = *static_cast<Impl*>(cls);
        letGoAsItsClientLeft = false;
        auto* exchange = static_cast<Exchange*>(*context);
        *context = nullptr;
        const auto requestBytes = exchange != nullptr ? exchange->bytes : std::nullopt;
        if (exchange != nullptr && exchange->handedOver) {
            std::lock_guard lock(impl.mutex);
            --impl.inFlight;
            impl.settled.notify_all();
        }
        delete exchange;
        if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK || impl.settings.keepAliveSeconds <= 0)
            return;
        // A kept connection waits for its next request a short while; its head then has its deadline.
        const auto keptUntil =
            HeldConnections::Clock::now() + std::chrono::seconds(impl.settings.keepAliveSeconds);
        try {
            impl.held.awaitHead(connection, keptUntil, keptUntil + impl.settings.headDeadline, requestBytes);
        } catch (...) {
            ::shutdown(socketOf(connection), SHUT_RDWR);
        }
    }

    static MHD_Result access(void* cls, MHD_Connection*, const char*, const char* method, const char* version,
                             const char* upload, size_t* uploadSize, void** context) {
        auto& impl = *static_cast<Impl*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (exchange == nullptr)
            return MHD_NO;
        try {
            if (!exchange->headSeen)
                return impl.head(*exchange, method, version != nullptr ? version : "");
            if (*uploadSize > 0)
                return impl.bodyPart(*exchange, upload, uploadSize);
            return impl.answer(*exchange);
        } catch (...) {
            // Out of memory, as good as: the connection ends rather than the process.
            return MHD_NO;
        }
    }

    MHD_Result bodyPart(Exchange& exchange, const char* upload, size_t* uploadSize) {
        auto& request = exchange.request;
        exchange.received += *uploadSize;
        if (exchange.received > settings.largestBody) {
            // Only a body without a length gets here (a longer length is refused with its head), and no
            // reply can go before a body has been read: the connection ends.
            logLine("vomo-backend: a body past " + std::to_string(settings.largestBody) + " bytes in " +
                    request.method + " " + BoundedText::logged(request.target));
            return MHD_NO;
        }
        if (request.form && !exchange.formTooLarge && !exchange.refusal) {
            // A form past the limit is read to its end all the same (and let go), so that the next request
            // on the connection is read from its start.
            exchange.formTooLarge = request.body.size() + *uploadSize > settings.largestForm;
            if (exchange.formTooLarge)
                std::string().swap(request.body);
            else
                request.body.append(upload, *uploadSize);
        }
        *uploadSize = 0;
        return MHD_YES;
    }

    /// The request is whole (or its reply is there).
    MHD_Result answer(Exchange& exchange) {
        auto* connection = exchange.connection;
        auto& request = exchange.request;
        if (exchange.replied)
            return queue(connection, std::move(exchange.reply), exchange.closeAfter);
        if (exchange.refusal)
            return queue(connection, std::move(*exchange.refusal), exchange.closeAfter);
        if (exchange.formTooLarge) {
            logLine("vomo-backend: form too large in " + request.method + " " +
                    BoundedText::logged(request.target));
            return queue(connection, plain(413, "The form is too large."), exchange.closeAfter);
        }
        if (!exchange.whole) {
            exchange.whole = true;
            // A connection let go meanwhile (another took its place, a deadline passed) may have its whole
            // request read all the same: its client has been told nothing, so nothing is done for it; nor for
            // a client that left after it sent it, while it waited (`HeldConnections::handling`).
            if (!held.handling(connection))
                return MHD_NO;
        }
        {
            std::lock_guard lock(mutex);
            if (stopping)
                return MHD_NO;
            ++inFlight;
            exchange.handedOver = true;
        }
        // The connection waits aside, its bytes untouched, until the reply is there.
        MHD_suspend_connection(connection);
        bool taken = false;
        try {
            taken = workers.run([this, &exchange] { work(exchange); });
        } catch (...) {
        }
        if (!taken) {
            // Nothing may stop the connection's resuming: suspended, it would wait for ever.
            try {
                exchange.reply = plain(503, "The server cannot take the request now; ask again shortly.");
                exchange.reply.headers.emplace_back("Retry-After", "1");
                unserved.count(request.method + " " + BoundedText::logged(request.target));
            } catch (...) {
                failed(exchange.reply, 503);
            }
            exchange.replied = true;
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    /// On a request thread.
    void work(Exchange& exchange) noexcept {
        try {
            exchange.reply = handler(exchange.request);
        } catch (const std::exception& e) {
            internalError(exchange, e.what());
        } catch (...) {
            internalError(exchange, "an exception of an unknown type");
        }
        exchange.replied = true;
        MHD_resume_connection(exchange.connection);
    }

    static void internalError(Exchange& exchange, const char* what) noexcept {
        try {
            logLine("vomo-backend: " + exchange.request.method + " " +
                    BoundedText::logged(exchange.request.target) + " failed: " + what);
            exchange.reply = BackendReply::html("Internal error", 500);
        } catch (...) {
            failed(exchange.reply, 500);
        }
    }

    /// The head is whole: what can be refused from it is refused before its body is read.
    MHD_Result head(Exchange& exchange, const char* method, std::string_view version) {
        auto* connection = exchange.connection;
        exchange.headSeen = true;
        auto& request = exchange.request;
        request.method = method;
        const auto header = [connection](const char* name) {
            const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
            return std::string(value != nullptr ? value : "");
        };
        const auto headBytes = headBytesOf(connection, method, kConnectionMemory);
        const auto framing = framingOf(connection, headBytes, request.method, version.data(),
                                       exchange.targetAt, request.target);
        if (!framing)
            return MHD_NO;
        const auto unreadable = framing->refusal();
        const auto length = framing->length().value_or(0);
        const bool bodyComes = unreadable || framing->chunked() || length > 0;
        if (headBytes && !unreadable && !framing->chunked()) {
            if (const auto skipped = skippedBefore(connection, *headBytes, kConnectionMemory))
                exchange.bytes = *skipped + headBytes->size + length;
        }
        // A client that asked before it sends is answered before; any other may be sending its body now,
        // and one that writes it whole before it reads (most scripts) would meet a reset, not the refusal.
        const bool asksFirst =
            platform::foundation::equalsIgnoringAsciiCase(header("Expect"), "100-continue");
        const auto refuse = [&](unsigned status, const std::string& why, const std::string& logged) {
            logLine("vomo-backend: " + logged + " refused in " + BoundedText::logged(request.method) + " " +
                    BoundedText::logged(request.target));
            auto reply = plain(status, why);
            if (status == 405)
                reply.headers.emplace_back("Allow", "GET, HEAD, POST");
            if (bodyComes && !asksFirst && !unreadable && length <= settings.largestBody) {
                // A body whose end is known, within the largest taken, is read and let go first.
                exchange.refusal = std::move(reply);
                exchange.closeAfter = framing->endsConnection(version);
                held.awaitBody(connection, HeldConnections::Clock::now() + settings.bodyDeadline);
                return MHD_YES;
            }
            // Its body is not read: nothing after the head can be told from a next request.
            if (bodyComes && !asksFirst) {
                if (auto* state = stateOf(connection))
                    state->lingers = true;
            }
            return queue(connection, std::move(reply), true);
        };
        // Where a body ends must be clear, or a proxy in front would read another request out of it than
        // this server does; and a request line with a NUL or a CR in it is no method of any kind.
        if (unreadable)
            return refuse(unreadable->status, unreadable->why, unreadable->logged);
        if (request.method != "GET" && request.method != "POST" && request.method != "HEAD")
            return refuse(405, "Only GET, HEAD and POST are answered here.", "the method");
        // Nothing inflates a body here, and no client of this back end compresses one.
        const auto encoding = header("Content-Encoding");
        if (!encoding.empty() && platform::foundation::asciiLowercase(encoding) != "identity")
            return refuse(415, "Request bodies are taken as they are, not encoded.",
                          "a body in " + BoundedText::logged(encoding));
        exchange.closeAfter = framing->endsConnection(version);
        if (length > settings.largestBody)
            return refuse(413, "The request body is too large.",
                          "a body of " + std::to_string(length) + " bytes");
        // A media type's name is the same in any case.
        request.form =
            request.method == "POST" && platform::foundation::asciiLowercase(header("Content-Type"))
                                                .rfind("application/x-www-form-urlencoded", 0) == 0;
        if (request.form && length > settings.largestForm)
            return refuse(413, "The form is too large.", "a form of " + std::to_string(length) + " bytes");
        request.cookie = header("Cookie");
        request.userAgent = header("User-Agent");
        request.host = header("Host");
        request.acceptEncoding = header("Accept-Encoding");
        request.clientAddress = addressText(clientOf(connection));
        if (bodyComes) {
            held.awaitBody(connection, HeldConnections::Clock::now() + settings.bodyDeadline);
            return MHD_YES;
        }
        // Without a body the request is whole: held from now on, not judged by the pace of a head that came
        // in one packet while the event loop gets to it.
        exchange.whole = true;
        return held.handling(connection) ? MHD_YES : MHD_NO;
    }

    /// A reply of `status` alone, made without taking memory.
    static void failed(BackendReply& reply, int status) noexcept {
        reply.status = status;
        reply.body.clear();
        reply.headers.clear();
    }

    static BackendReply plain(int status, const std::string& why) {
        BackendReply reply;
        reply.status = status;
        reply.contentType = "text/plain; charset=UTF-8";
        reply.body = why + "\n";
        return reply;
    }

    MHD_Result queue(MHD_Connection* connection, BackendReply reply, bool close) {
        // The body goes as the handler made it, freed by the library once sent.
        auto body = std::make_unique<std::string>(std::move(reply.body));
        auto* response = MHD_create_response_from_buffer_with_free_callback_cls(
            body->size(), body->data(), [](void* made) { delete static_cast<std::string*>(made); },
            body.get());
        if (response == nullptr)
            return MHD_NO;
        body.release();
        MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers) {
            if (MHD_add_response_header(response, name.c_str(), value.c_str()) != MHD_YES)
                logLine("vomo-backend: a reply header " + BoundedText::logged(name) + " could not be sent");
        }
        if (close || settings.keepAliveSeconds <= 0)
            MHD_add_response_header(response, "Connection", "close");
        const auto result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);
        if (result == MHD_YES)
            held.replying(connection, HeldConnections::Clock::now() + settings.replyDeadline);
        return result;
    }

    static void log(void* cls, const char* format, va_list arguments) {
        auto& impl = *static_cast<Impl*>(cls);
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        try {
            std::string line = text;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (!impl.listening)
                logLine("vomo-backend: " + line);
            else if (letGoAsItsClientLeft && line.rfind(kClosedByTheApplication, 0) == 0)
                letGoAsItsClientLeft = false;  // counted as not done
            else if (line.rfind("Server reached connection limit", 0) == 0)
                impl.refusals.count("every connection the event loop can hold taken");
            else
                impl.troubles.count(line);
        } catch (...) {
        }
    }
};

HttpListener::HttpListener(Handler handler) : impl_(std::make_unique<Impl>(std::move(handler))) {}

HttpListener::~HttpListener() {
    stop();
}

int HttpListener::port() const {
    return impl_->port;
}

std::size_t HttpListener::connectionsHeld() const {
    return impl_->held.held();
}

std::size_t HttpListener::connectionsStalled() const {
    return impl_->held.stalled();
}

std::optional<Error> HttpListener::start(const Settings& settings) {
    auto& impl = *impl_;
    if (impl.daemon != nullptr)
        return Error{"VomoBackend", 1, "already running"};
    impl.settings = settings;
    HeldConnections::Limits limits;
    limits.total = settings.connections;
    limits.perAddress = settings.connectionsPerAddress;
    limits.ownShare = std::min(settings.connectionsPerAddress, settings.connections / 2);
    in_addr own{};
    inet_pton(AF_INET, settings.ownAddress.c_str(), &own);
    limits.own = own.s_addr;
    limits.idle = std::chrono::seconds(settings.idleSeconds);
    impl.held.setLimits(limits);
    impl.held.setWaiting([&impl] {
        const int listening = impl.listener.load();
        return listening >= 0 ? TcpProgress::waitingToBeTaken(listening) : 0;
    });
    impl.held.setMadeRoom([&impl](std::size_t letGo) {
        impl.givenWay.count(std::to_string(letGo) + " at once, for connections waiting to be taken", letGo);
    });
    impl.held.setLeft([&impl](std::uint32_t client) {
        letGoAsItsClientLeft = true;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = client;
        impl.abandoned.count("from " + addressText(reinterpret_cast<const sockaddr*>(&address)));
    });
    impl.workers.setMost(settings.requestThreads);
    impl.workers.setStart(settings.startThread);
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
        // Past the total the event loop takes no connection: newcomers wait in the backlog, in the order
        // they came, while those held that show no client at work give way to them (`HeldConnections`).
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<std::intptr_t>(settings.connections), nullptr},
        // No timeout of the event loop's own: who is held and who is let go is decided in one place
        // (`HeldConnections`), whose ends count a reply's client's steps, not the seconds between two writes.
        {MHD_OPTION_CONNECTION_TIMEOUT, 0, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, Impl::kConnectionMemory, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, function(&Impl::notifyConnection), &impl},
        {MHD_OPTION_NOTIFY_COMPLETED, function(&Impl::requestEnds), &impl},
        {MHD_OPTION_URI_LOG_CALLBACK, function(&Impl::requestBegins), &impl},
        {MHD_OPTION_END, 0, nullptr},
    };
    impl.daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG,
        static_cast<std::uint16_t>(settings.port), nullptr, nullptr, &Impl::access, &impl, MHD_OPTION_ARRAY,
        options, MHD_OPTION_END);
    if (impl.daemon == nullptr)
        return Error{"VomoBackend", 4, "cannot listen on 127.0.0.1:" + std::to_string(settings.port)};
    const auto* info = MHD_get_daemon_info(impl.daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl.port = info != nullptr ? info->port : settings.port;
    if (const auto* listening = MHD_get_daemon_info(impl.daemon, MHD_DAEMON_INFO_LISTEN_FD))
        impl.listener = listening->listen_fd;
    impl.listening = true;
    return std::nullopt;
}

void HttpListener::stop() {
    auto& impl = *impl_;
    if (impl.daemon == nullptr)
        return;
    {
        // No request is handed over any more, and those handed over end: their replies go out (one whose
        // client has taken nothing for the idle time is let go) before the connections close.
        std::unique_lock lock(impl.mutex);
        impl.stopping = true;
        impl.held.ending();
        impl.settled.wait(lock, [&] { return impl.inFlight == 0; });
    }
    impl.listener = -1;
    MHD_stop_daemon(impl.daemon);
    impl.daemon = nullptr;
    impl.listening = false;
    impl.workers.stop();
    impl.held.stop();
    impl.lingering.stop();
    for (auto* log : {&impl.refusals, &impl.givenWay, &impl.troubles, &impl.unserved, &impl.abandoned})
        log->flush();
    impl.port = 0;
    std::lock_guard lock(impl.mutex);
    impl.stopping = false;
}

}  // namespace vomo::tools
