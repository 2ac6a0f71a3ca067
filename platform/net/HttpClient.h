#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::net {

/// One HTTP request, always to an absolute address.
struct HttpRequest {
    std::string method = "GET";  // "GET" (everything in the address) or "POST" (the form below)
    std::string url;
    /// POST only: sent as application/x-www-form-urlencoded UTF-8, keys in ascending order, values escaped
    /// to RFC 3986 unreserved characters.
    std::vector<std::pair<std::string, std::string>> form;
    /// Headers for this request alone, on top of the client's own.
    std::vector<std::pair<std::string, std::string>> headers;
    /// 0: the client's idle timeout.
    double timeoutSeconds = 0;
    /// The most the whole request may take, however steadily bytes arrive; 0: the client's limit.
    double deadlineSeconds = 0;
    /// The most reply bytes (after content decoding) this request takes; 0: the client's limit.
    std::size_t maxBodyBytes = 0;
    bool ignoreLocalCache = false;
    /// False: a redirect comes back as it is (status 3xx with its Location header, reported as a bad
    /// server response) instead of being followed; the web view asks its delegate before each hop.
    bool followRedirects = true;
    /// Content types this request's reply may have, in place of the client's setting; nothing: the
    /// client's. An empty list accepts any.
    std::optional<std::vector<std::string>> acceptableContentTypes;
};

/// What came back. On a transport failure only `url` is set.
struct HttpResponse {
    long statusCode = 0;
    std::string reasonPhrase;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;                                          // raw bytes
    /// The body decoded to UTF-8 from the charset the response names (UTF-8 when it names none);
    /// nullopt when the bytes do not decode or there is no body.
    std::optional<std::string> text;

    /// The first header of that name, compared without case; empty when absent.
    std::string header(std::string_view name) const;
};

/// Called once, on the main loop. `error` is empty on success (status 200-299 and an acceptable content
/// type); otherwise it says what failed and `response` holds whatever arrived.
using HttpCompletion =
    std::function<void(const HttpResponse& response, const std::optional<foundation::Error>& error)>;

/// An HTTP client over libcurl, one per owner (each `RequestManager` has its own). Settings made on it
/// (headers, acceptable content types, timeout) hold for all its later requests. Requests run on the main
/// loop's thread: the client is one of the loop's sources, so its transfers progress only while the loop
/// turns (or waits in `runUntil` or `run`). Completions run as tasks of the main loop, at most once, never
/// from inside the client's own calls. `cancel` ends
/// every queued or running request of this client with code -999 (its completions still run, with that
/// error); destroying the client cancels its requests and calls none of their completions.
class HttpClient {
  public:
    /// The total time limit of a request unless the client or the request names another: a minute. The
    /// back end answers within a second or two; a minute leaves room for a slow mobile link while a
    /// server that drips its reply cannot keep a screen waiting longer than that.
    static constexpr double kDefaultDeadlineSeconds = 60;
    /// The largest reply body a request takes unless the client or the request names another, counted
    /// after content decoding: 8 MiB, eight times the largest reply the back end sends (a page of goods
    /// of about 1 MB, the size the request-layer benchmark parses).
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{8} << 20;
    /// The most header bytes one response may carry: curl's own limit since 8.3 (300 KB); the curl of
    /// the distribution may predate it.
    static constexpr std::size_t kMaxHeaderBytes = 300 * 1024;
    /// Redirects followed by one request: the 16 of the phone platform's URL loading system.
    static constexpr long kMaxRedirects = 16;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sets (or with an empty value, removes) a header sent with every later request of this client.
    void setHeader(const std::string& name, const std::string& value);
    /// The value this client sends for `name` (its defaults included); empty when none.
    std::string header(const std::string& name) const;
    /// Content types a reply may have; any other fails as a bad server response. Empty: accept any.
    void setAcceptableContentTypes(std::vector<std::string> types);
    /// The idle timeout of this client's later requests.
    void setTimeout(double seconds);
    /// The idle timeout of clients made from now on (20 seconds unless a test shortens it).
    static void setDefaultTimeout(double seconds);
    static double defaultTimeout();
    /// The total time limit of this client's later requests.
    void setDeadline(double seconds);
    /// The total time limit of clients made from now on (`kDefaultDeadlineSeconds` unless a test
    /// changes it).
    static void setDefaultDeadline(double seconds);
    static double defaultDeadline();
    /// The largest reply body this client's later requests take; a larger one fails with -1103.
    void setMaxBodyBytes(std::size_t bytes);

    /// Returns the request's id, which `cancel(id)` takes.
    std::uint64_t send(HttpRequest request, HttpCompletion completion);
    void cancel();
    /// Ends one queued or running request of this client as `cancel` ends them all; nothing for a request
    /// that has had its answer.
    void cancel(std::uint64_t id);

    /// The requests of every client in the process whose completion is still owed (main loop only). A
    /// cancelled request counts until its completion has run; a destroyed client's requests stop counting.
    static std::size_t requestsInFlight();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::net
