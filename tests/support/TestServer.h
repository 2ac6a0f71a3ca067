#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vomo::test {

/// An HTTP server inside the test process, on 127.0.0.1 and a free port chosen by the system. It records
/// every request it receives and answers with replies the test scripts beforehand.
///
/// Typical use:
///
///     TestServer server;                                   // listening once constructed
///     server.reply("/deziMall/x.ihtml", TestServer::Reply::text("0({\"code\":\"0\"})"));
///     client.send({.url = server.url("/deziMall/x.ihtml?data=1")}, ...);
///     runUntil([&] { return done; });                      // client side waits on the main loop
///     EXPECT_EQ(server.requests()[0].target, "/deziMall/x.ihtml?data=1");
///
/// Choosing the reply for a request (matched on its path without the query, any method):
///   1. the oldest reply queued with `replyOnce` for that path (each is used once);
///   2. the standing reply set with `reply` for that path;
///   3. the default reply (`setDefaultReply`; 404 "not found" unless changed).
///
/// A reply can also be slow (`delaySeconds`, waited on the server's thread), wait for the test
/// (`held`: answered once `releaseHeld` is called), never answer (`silent`: the connection stays open
/// without a byte until the server stops or `releaseSilent` is called), or close the connection without
/// sending anything (`closeConnection`).
///
/// Thread safety: every member may be called from the test thread while the server answers on its own
/// threads. The destructor releases silent and delayed replies, ends the connections the server keeps
/// open and stops it.
class TestServer {
  public:
    /// How long a connection may wait for its next request, its first included.
    static constexpr int kKeepAliveSeconds = 10;

    /// What the server received, exactly as it arrived.
    struct Request {
        std::string method;
        /// The request target as sent on the request line: path and query, not decoded.
        std::string target;
        /// `target` up to the '?' (still not decoded).
        std::string path;
        /// `target` after the '?', empty when there is none.
        std::string query;
        /// Headers in arrival order, names as sent.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        /// The first header of that name, compared without case; empty when absent.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
        /// The body (or the query, for a GET) read as application/x-www-form-urlencoded, decoded. A key
        /// given more than once keeps its last value.
        std::map<std::string, std::string> form() const;
    };

    /// A scripted answer.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        /// Extra response headers (e.g. {"Set-Cookie", "sid=1; Path=/"}); may repeat a name.
        std::vector<std::pair<std::string, std::string>> headers;
        /// Seconds the server waits before answering (real time, on the server's thread).
        double delaySeconds = 0;
        /// Never answer: hold the connection open until the server stops or `releaseSilent`.
        bool silent = false;
        /// Answer only once `releaseHeld` is called after the request came: a reply that comes exactly
        /// when the test lets it, however slowly the machine runs. The server's end drops it unanswered.
        bool held = false;
        /// Close the connection at once, sending nothing.
        bool closeConnection = false;

        static Reply text(std::string body, int status = 200);
        static Reply json(std::string body, int status = 200);
        static Reply html(std::string body, int status = 200);
        /// A body of raw bytes in the given content type (e.g. "image/png", "text/html; charset=GBK").
        static Reply bytes(std::string body, std::string contentType, int status = 200);
        static Reply silence();
        /// `reply`, held back until `releaseHeld`.
        static Reply heldBack(Reply reply);
        static Reply closed();
    };

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    /// baseUrl() + target, target taken as it stands (include the leading '/').
    std::string url(const std::string& target) const;

    /// The standing reply for every request to `path` (no query).
    void reply(const std::string& path, Reply reply);
    /// A reply used once, before the standing one, for the next request to `path`. Several queue in order.
    void replyOnce(const std::string& path, Reply reply);
    /// The reply for paths with no reply of their own.
    void setDefaultReply(Reply reply);

    /// A copy of every request received so far, in order of arrival.
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    /// The last request received; an empty record when none came.
    Request lastRequest() const;
    void clearRequests();

    /// Lets every reply that is silent now, or becomes silent later, end: the server then closes those
    /// connections without answering.
    void releaseSilent();
    /// Lets every reply held now go; a held reply that comes later waits for the next call.
    void releaseHeld();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace vomo::test
