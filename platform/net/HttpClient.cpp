#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <span>

#include "platform/foundation/LoopActivity.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SteadyClock.h"
#include "platform/foundation/Text.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpStatus.h"
#include "platform/net/TextDecoding.h"
#include "platform/net/UrlCache.h"
#include "platform/net/UrlError.h"
#include "platform/net/UrlSyntax.h"

namespace platform::net {
namespace {

using foundation::Error;

constexpr const char* kDefaultUserAgent = "vomo/1.0 (Linux; Scale/2.00)";
constexpr const char* kDefaultAcceptLanguage = "zh-Hans-CN;q=1, en-CN;q=0.9";

std::atomic<double> gDefaultTimeout{20.0};
std::atomic<double> gDefaultDeadline{HttpClient::kDefaultDeadlineSeconds};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // libcurl sets up OpenSSL here, which by default loads the texts of all its error codes: a third of
        // the app's launch beyond loading its libraries. Nothing reads them (failures are told by their
        // codes), so they are left out; OpenSSL's configuration is still loaded as before.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

long errorCodeFor(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return kUrlErrorTimedOut;
        case CURLE_COULDNT_CONNECT:
            return kUrlErrorCannotConnectToHost;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kUrlErrorCannotFindHost;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return kUrlErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT:
            return kUrlErrorBadURL;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return kUrlErrorNetworkConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
            return kUrlErrorBadServerResponse;
        case CURLE_BAD_CONTENT_ENCODING:
            return kUrlErrorCannotDecodeContentData;
        case CURLE_TOO_MANY_REDIRECTS:
            return kUrlErrorHTTPTooManyRedirects;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return kUrlErrorSecureConnectionFailed;
        default:
            return kUrlErrorUnknown;
    }
}

/// One request on its way, owned by the client's multi source once handed over.
struct Transfer {
    std::uint64_t id = 0;
    std::string method;
    std::string url;
    std::string postBody;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::string> acceptableContentTypes;
    double idleSeconds = 20;
    double deadlineSeconds = HttpClient::kDefaultDeadlineSeconds;
    std::size_t maxBodyBytes = HttpClient::kDefaultMaxBodyBytes;
    bool followRedirects = true;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    double started = 0;
    double lastActivity = 0;
    curl_off_t lastUploaded = 0;
    HttpResponse response;
    std::string contentType;
    /// Header bytes of the response under way.
    std::size_t headerBytes = 0;
    /// Set when the reply passed a size limit and the transfer was aborted for it.
    bool tooLarge = false;

    /// Whichever comes first: the idle timeout after the last byte, or the deadline.
    double expiry() const { return std::min(lastActivity + idleSeconds, started + deadlineSeconds); }

    ~Transfer() {
        if (headerList != nullptr) {
            curl_slist_free_all(headerList);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
};

struct Outcome {
    std::uint64_t id = 0;
    HttpResponse response;
    std::optional<Error> error;
    /// For a GET, the address the URL cache may keep the reply under (decided on the main loop).
    std::string cacheKey;
};

/// Status first, then the content type: a reply outside 200-299 fails with "Request failed: ..."; with
/// acceptable types named, a reply of another type fails too, unless it names none and has no body.
std::optional<Error> validate(const HttpResponse& response, const std::vector<std::string>& acceptable) {
    if (!HttpStatus::isSuccess(response.statusCode)) {
        return Error{kUrlErrorDomain, kUrlErrorBadServerResponse,
                     HttpStatus::failureText(response.statusCode)};
    }
    if (acceptable.empty()) {
        return std::nullopt;
    }
    std::string mime = TextDecoding::mimeType(response.header("Content-Type"));
    if (mime.empty() && response.body.empty()) {
        return std::nullopt;
    }
    if (std::find(acceptable.begin(), acceptable.end(), mime) == acceptable.end()) {
        return Error{kUrlErrorDomain, kUrlErrorCannotDecodeContentData,
                     "Request failed: unacceptable content-type: " + mime};
    }
    return std::nullopt;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return std::string(text);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t length = size * count;
    std::string_view line(data, length);
    transfer->lastActivity = foundation::SteadyClock().now();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or an interim 1xx): only the last one's headers count.
        transfer->response.headers.clear();
        transfer->contentType.clear();
        transfer->headerBytes = 0;
    }
    transfer->headerBytes += length;
    if (transfer->headerBytes > HttpClient::kMaxHeaderBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    if (line.rfind("HTTP/", 0) == 0) {
        return length;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return length;
    }
    std::string name = trimmed(line.substr(0, colon));
    std::string value = trimmed(line.substr(colon + 1));
    if (foundation::equalsIgnoringAsciiCase(name, "Content-Type")) {
        transfer->contentType = value;
    }
    if (foundation::equalsIgnoringAsciiCase(name, "Set-Cookie")) {
        char* effective = nullptr;
        curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
        CookieStore::shared().setCookiesFromResponse(effective != nullptr ? effective : transfer->url,
                                                     {value});
    }
    transfer->response.headers.emplace_back(std::move(name), std::move(value));
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->lastActivity = foundation::SteadyClock().now();
    std::size_t length = size * count;
    // Counted after content decoding, so a small compressed reply cannot grow past the limit in memory.
    if (length > transfer->maxBodyBytes - transfer->response.body.size()) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->response.body.append(data, length);
    return length;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(user);
    if (uploaded != transfer->lastUploaded) {
        transfer->lastUploaded = uploaded;
        transfer->lastActivity = foundation::SteadyClock().now();
    }
    return 0;
}

/// Drives one libcurl multi handle from the main loop, as one of its sources: the loop watches the sockets
/// curl names and comes back by curl's own timeout and the transfers' idle and total limits (real time,
/// whatever clock the loop runs on). Transfers come in through `add`, leave through `cancel` (silently:
/// the client has already answered them) or when they end, reported to `deliver` during a dispatch.
/// Destroying it abandons every transfer without reporting it.
class MultiSource final : public foundation::LoopSource {
  public:
    explicit MultiSource(std::function<void(Outcome)> deliver) : deliver_(std::move(deliver)) {
        initCurlOnce();
        multi_ = curl_multi_init();
        curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, onSocket);
        curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, onTimer);
        curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
        foundation::MainLoop::main().addSource(*this);
    }

    ~MultiSource() override {
        if (auto* loop = foundation::LoopActivity::aliveMain()) {
            loop->removeSource(*this);
        }
        for (auto& [id, transfer] : running_) {
            curl_multi_remove_handle(multi_, transfer->easy);
        }
        running_.clear();
        for (CURL* easy : spare_) {
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi_);
    }

    MultiSource(const MultiSource&) = delete;
    MultiSource& operator=(const MultiSource&) = delete;

    void add(std::unique_ptr<Transfer> transfer) { start(std::move(transfer)); }

    void cancel(const std::vector<std::uint64_t>& ids) {
        for (std::uint64_t id : ids) {
            auto it = running_.find(id);
            if (it != running_.end()) {
                curl_multi_remove_handle(multi_, it->second->easy);
                running_.erase(it);
            }
        }
    }

    double prepare(std::vector<foundation::FdWatch>& watches) override {
        for (const auto& [fd, what] : sockets_) {
            foundation::FdWatch watch;
            watch.fd = fd;
            watch.wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
            watch.wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
            watches.push_back(watch);
        }
        double wakeBy = timerDue_;
        for (const auto& [id, transfer] : running_) {
            wakeBy = std::min(wakeBy, transfer->expiry());
        }
        return wakeBy;
    }

    bool dispatch(std::span<const foundation::FdWatch> watches) override {
        int stillRunning = 0;
        for (const foundation::FdWatch& watch : watches) {
            const int mask = (watch.readable ? CURL_CSELECT_IN : 0) |
                             (watch.writable ? CURL_CSELECT_OUT : 0) | (watch.failed ? CURL_CSELECT_ERR : 0);
            if (mask != 0) {
                curl_multi_socket_action(multi_, watch.fd, mask, &stillRunning);
            }
        }
        if (foundation::SteadyClock().now() >= timerDue_) {
            // Cleared first: curl sets its next timeout from within the call.
            timerDue_ = kNever;
            curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &stillRunning);
        }
        bool delivered = false;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            if (done != nullptr) {
                finish(done->id, message->data.result);
                delivered = true;
            }
        }
        return expireIdle() || delivered;
    }

  private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    static int onSocket(CURL*, curl_socket_t fd, int what, void* user, void*) {
        auto* self = static_cast<MultiSource*>(user);
        if (what == CURL_POLL_REMOVE) {
            self->sockets_.erase(fd);
        } else {
            self->sockets_[fd] = what;
        }
        return 0;
    }

    static int onTimer(CURLM*, long timeoutMs, void* user) {
        auto* self = static_cast<MultiSource*>(user);
        self->timerDue_ =
            timeoutMs < 0 ? kNever : foundation::SteadyClock().now() + static_cast<double>(timeoutMs) / 1000;
        return 0;
    }

    void start(std::unique_ptr<Transfer> transfer) {
        CURL* easy = nullptr;
        if (spare_.empty()) {
            easy = curl_easy_init();
            configure(easy);
        } else {
            easy = spare_.back();
            spare_.pop_back();
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, transfer->followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::ceil(transfer->idleSeconds * 1000)));
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        // A kept handle always comes back as a GET (see `recycle`).
        if (transfer->method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->postBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        } else if (transfer->method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, transfer->method.c_str());
        }
        for (const auto& [name, value] : transfer->headers) {
            transfer->headerList = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
        }
        if (transfer->method != "GET") {
            // No "Expect: 100-continue" round trip before a form body. (curl never sends it with a GET, and
            // every header in the list is work for curl on every request.)
            transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
        transfer->started = foundation::SteadyClock().now();
        transfer->lastActivity = transfer->started;
        std::uint64_t id = transfer->id;
        curl_multi_add_handle(multi_, easy);
        running_.emplace(id, std::move(transfer));
    }

    /// The options every transfer of this source has alike, set once per handle.
    static void configure(CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Addresses go out as written: "//" after the base and dot segments are the caller's to keep.
        curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }

    void finish(std::uint64_t id, CURLcode result) {
        auto it = running_.find(id);
        if (it == running_.end()) {
            return;
        }
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(multi_, transfer->easy);

        Outcome outcome;
        outcome.id = id;
        outcome.response = std::move(transfer->response);
        outcome.response.url = transfer->url;
        if (result != CURLE_OK) {
            outcome.response.headers.clear();
            outcome.response.body.clear();
            outcome.response.body.shrink_to_fit();
            outcome.error =
                makeUrlError(transfer->tooLarge ? kUrlErrorDataLengthExceedsMaximum : errorCodeFor(result));
            recycle(*transfer);
            deliver_(std::move(outcome));
            return;
        }
        char* effective = nullptr;
        if (curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
            outcome.response.url = effective;
        }
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse& response = outcome.response;
        response.statusCode = status;
        response.reasonPhrase = HttpStatus::reasonPhrase(status);
        response.text = TextDecoding::decode(response.body, transfer->contentType);
        outcome.error = validate(response, transfer->acceptableContentTypes);
        if (transfer->method == "GET") {
            outcome.cacheKey = transfer->url;
        }
        recycle(*transfer);
        deliver_(std::move(outcome));
    }

    /// Keeps the handle of a finished transfer for the next one: its buffers are allocated once
    /// (connections stay with the multi handle either way). A GET leaves a handle that only the next
    /// transfer's own options (`start`) tell apart from a fresh one, so it is kept as it is; any other
    /// method's handle is reset and set up again, so that every kept handle sends a GET unless told
    /// otherwise. (Reset and set up again after every request, a handle cost each small request about 4,000
    /// instructions in curl.)
    void recycle(Transfer& transfer) {
        if (spare_.size() < kSpareHandles) {
            if (transfer.method != "GET") {
                curl_easy_reset(transfer.easy);
                configure(transfer.easy);
            }
            curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, nullptr);
            spare_.push_back(transfer.easy);
            transfer.easy = nullptr;
        }
    }

    bool expireIdle() {
        double now = foundation::SteadyClock().now();
        std::vector<std::uint64_t> expired;
        for (const auto& [id, transfer] : running_) {
            if (now >= transfer->expiry()) {
                expired.push_back(id);
            }
        }
        for (std::uint64_t id : expired) {
            finish(id, CURLE_OPERATION_TIMEDOUT);
        }
        return !expired.empty();
    }

    std::function<void(Outcome)> deliver_;
    CURLM* multi_ = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> running_;
    /// The sockets curl asked to watch, with what to watch them for (CURL_POLL_IN, _OUT or _INOUT).
    std::map<curl_socket_t, int> sockets_;
    /// When curl wants `curl_multi_socket_action` with its timeout (steady seconds).
    double timerDue_ = kNever;
    /// Handles of finished transfers, set up for a GET, for the next ones.
    static constexpr std::size_t kSpareHandles = 16;
    std::vector<CURL*> spare_;
};

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (foundation::equalsIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return {};
}

namespace {
/// Completions owed by every client; touched on the main loop only.
std::size_t gInFlight = 0;
}  // namespace

/// The client's state: its settings and the completions still owed. The multi source only ever sees copies
/// of a request and reports back by id through a task on the main loop, so that no completion runs inside
/// curl's calls (a completion may destroy its client, or send again).
struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    struct Pending {
        std::string url;
        HttpCompletion completion;
    };

    std::vector<std::pair<std::string, std::string>> headers = {
        {"Accept-Language", kDefaultAcceptLanguage},
        {"User-Agent", kDefaultUserAgent},
    };
    std::vector<std::string> acceptableContentTypes;
    double timeout = gDefaultTimeout.load();
    double deadline = gDefaultDeadline.load();
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Pending> pending;
    std::unique_ptr<MultiSource> transfers;

    MultiSource& ensureTransfers() {
        if (!transfers) {
            std::weak_ptr<Impl> weak = weak_from_this();
            transfers = std::make_unique<MultiSource>([weak](Outcome outcome) {
                foundation::MainLoop::main().post([weak, outcome = std::move(outcome)]() mutable {
                    if (auto self = weak.lock()) {
                        if (!outcome.cacheKey.empty() && !outcome.error) {
                            UrlCache::shared().storeCachedResponse(outcome.cacheKey, outcome.response);
                        }
                        self->complete(outcome.id, outcome.response, outcome.error);
                    }
                });
            });
        }
        return *transfers;
    }

    /// Answers `cancelled` (already taken out of `pending`) with -999 from the main loop and tells the
    /// multi source to drop them.
    void cancel(std::map<std::uint64_t, Pending> cancelled) {
        std::vector<std::uint64_t> ids;
        for (auto& [id, entry] : cancelled) {
            ids.push_back(id);
            HttpResponse response;
            response.url = entry.url;
            // The answer is owed to the caller even if it drops this client right after cancelling.
            // It counts as in flight until the task has run or been dropped.
            std::shared_ptr<void> owed(nullptr, [](void*) { --gInFlight; });
            foundation::MainLoop::main().post([completion = std::move(entry.completion), response, owed] {
                if (completion) {
                    completion(response, makeUrlError(kUrlErrorCancelled));
                }
            });
        }
        if (transfers) {
            transfers->cancel(ids);
        }
    }

    void complete(std::uint64_t id, const HttpResponse& response, const std::optional<Error>& error) {
        auto it = pending.find(id);
        if (it == pending.end()) {
            return;  // cancelled meanwhile: it has had its answer
        }
        HttpCompletion completion = std::move(it->second.completion);
        pending.erase(it);
        --gInFlight;
        if (completion) {
            completion(response, error);
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {
    // The loop serves this client's transfers: made first, it outlives a client held by a static at exit.
    foundation::MainLoop::main();
}

HttpClient::~HttpClient() {
    gInFlight -= impl_->pending.size();
    impl_->pending.clear();
    impl_->transfers.reset();
}

void HttpClient::setHeader(const std::string& name, const std::string& value) {
    auto& headers = impl_->headers;
    auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& entry) {
        return foundation::equalsIgnoringAsciiCase(entry.first, name);
    });
    if (value.empty()) {
        if (it != headers.end()) {
            headers.erase(it);
        }
    } else if (it != headers.end()) {
        it->second = value;
    } else {
        headers.emplace_back(name, value);
    }
}

std::string HttpClient::header(const std::string& name) const {
    for (const auto& [key, value] : impl_->headers) {
        if (foundation::equalsIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return {};
}

void HttpClient::setAcceptableContentTypes(std::vector<std::string> types) {
    for (auto& type : types) {
        type = TextDecoding::mimeType(type);
    }
    impl_->acceptableContentTypes = std::move(types);
}

void HttpClient::setTimeout(double seconds) {
    impl_->timeout = seconds;
}

void HttpClient::setDefaultTimeout(double seconds) {
    gDefaultTimeout = seconds;
}

double HttpClient::defaultTimeout() {
    return gDefaultTimeout.load();
}

void HttpClient::setDeadline(double seconds) {
    impl_->deadline = seconds;
}

void HttpClient::setDefaultDeadline(double seconds) {
    gDefaultDeadline = seconds;
}

double HttpClient::defaultDeadline() {
    return gDefaultDeadline.load();
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    impl_->maxBodyBytes = bytes;
}

std::uint64_t HttpClient::send(HttpRequest request, HttpCompletion completion) {
    std::uint64_t id = impl_->nextId++;
    impl_->pending.emplace(id, Impl::Pending{request.url, std::move(completion)});
    ++gInFlight;

    if (auto invalid = UrlSyntax::checkForSending(request.url)) {
        HttpResponse response;
        response.url = request.url;
        std::weak_ptr<Impl> weak = impl_;
        foundation::MainLoop::main().post([weak, id, response, error = *invalid] {
            if (auto self = weak.lock()) {
                self->complete(id, response, error);
            }
        });
        return id;
    }

    if (request.method == "GET" && !request.ignoreLocalCache) {
        if (std::optional<HttpResponse> cached = UrlCache::shared().cachedResponseForUrl(request.url)) {
            cached->reasonPhrase = HttpStatus::reasonPhrase(cached->statusCode);
            cached->text = TextDecoding::decode(cached->body, cached->header("Content-Type"));
            std::optional<Error> error =
                validate(*cached, request.acceptableContentTypes.value_or(impl_->acceptableContentTypes));
            std::weak_ptr<Impl> weak = impl_;
            foundation::MainLoop::main().post([weak, id, response = std::move(*cached), error] {
                if (auto self = weak.lock()) {
                    self->complete(id, response, error);
                }
            });
            return id;
        }
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->followRedirects = request.followRedirects;
    transfer->acceptableContentTypes = request.acceptableContentTypes.value_or(impl_->acceptableContentTypes);
    transfer->idleSeconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : impl_->timeout;
    transfer->deadlineSeconds = request.deadlineSeconds > 0 ? request.deadlineSeconds : impl_->deadline;
    transfer->maxBodyBytes = request.maxBodyBytes > 0 ? request.maxBodyBytes : impl_->maxBodyBytes;

    // Request headers replace the client's headers of the same name.
    auto headers = impl_->headers;
    for (const auto& header : request.headers) {
        const std::string& name = header.first;  // a plain reference: clang 14 cannot capture a binding
        auto it = std::find_if(headers.begin(), headers.end(), [&](const auto& entry) {
            return foundation::equalsIgnoringAsciiCase(entry.first, name);
        });
        if (it != headers.end()) {
            it->second = header.second;
        } else {
            headers.emplace_back(name, header.second);
        }
    }
    if (request.method == "POST") {
        transfer->postBody = FormEncoding::encode(request.form);
        bool hasType = std::any_of(headers.begin(), headers.end(), [](const auto& entry) {
            return foundation::equalsIgnoringAsciiCase(entry.first, "Content-Type");
        });
        if (!hasType) {
            headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        }
    }
    // The shared store's cookies go with every request. A "Cookie" header set by hand on this client or
    // request is sent first; stored cookies of the same name do not repeat it.
    std::string stored = CookieStore::shared().cookieHeaderForUrl(request.url);
    if (!stored.empty()) {
        auto manual = std::find_if(headers.begin(), headers.end(), [](const auto& entry) {
            return foundation::equalsIgnoringAsciiCase(entry.first, "Cookie");
        });
        if (manual == headers.end()) {
            headers.emplace_back("Cookie", stored);
        } else {
            manual->second = CookieStore::mergeCookieHeaders(manual->second, stored);
        }
    }
    transfer->headers = std::move(headers);
    impl_->ensureTransfers().add(std::move(transfer));
    return id;
}

std::size_t HttpClient::requestsInFlight() {
    return gInFlight;
}

void HttpClient::cancel() {
    if (impl_->pending.empty()) {
        return;
    }
    std::map<std::uint64_t, Impl::Pending> cancelled;
    cancelled.swap(impl_->pending);
    impl_->cancel(std::move(cancelled));
}

void HttpClient::cancel(std::uint64_t id) {
    auto it = impl_->pending.find(id);
    if (it == impl_->pending.end()) {
        return;
    }
    std::map<std::uint64_t, Impl::Pending> cancelled;
    cancelled.insert(impl_->pending.extract(it));
    impl_->cancel(std::move(cancelled));
}

}  // namespace platform::net
