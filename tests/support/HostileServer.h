#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vomo::test {

/// An HTTP server inside the test process that misbehaves on purpose, on 127.0.0.1 and a free port. It
/// speaks HTTP/1.1 over its own sockets, so that it can do what a well-behaved server library will not:
/// drip a reply, send a body that never ends, flood the client with cookies. Every reply closes its
/// connection. Like common servers, it refuses a request with a header line over 8192 bytes (status 400),
/// so a client whose requests grow too large sees the failure a real server would give.
///
/// Paths (the query is ignored):
///   /ok           200, a short text: the normal reply
///   /ring/N       302 to /ring/N+1, and from /ring/(ringSize-1) back to /ring/0: a redirect ring
///   /slow-ring/N  the same ring, each hop answered after 5 * `dripIntervalSeconds`
///   /drip         200 announcing `dripBytes`, then one byte every `dripIntervalSeconds`
///   /inflate      200, gzip, chunked: a compressed stream that never ends (13 bits inflate to 258 bytes)
///   /inflate-raw  the same without chunks or length (the body ends when the connection does)
///   /big          200, `bigBytes` of plain text with its Content-Length
///   /big-chunked  the same, chunked
///   /flood        200 setting `floodCookies` cookies of about 40 bytes each
///   /headers      200 followed by header lines that never end
/// Bodies that never end stop when the client goes away or the server stops.
class HostileServer {
  public:
    struct Request {
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        /// The request head in bytes, and its longest header line.
        std::size_t headBytes = 0;
        std::size_t longestLine = 0;
        /// Whether it was refused for a header line over the limit.
        bool refused = false;

        /// The first header of that name, compared without case; empty when absent.
        std::string header(const std::string& name) const;
    };

    HostileServer();
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// "http://127.0.0.1:<port>" + target.
    std::string url(const std::string& target) const;
    std::vector<Request> requests() const;
    void clearRequests();

    std::atomic<int> ringSize{2};
    std::atomic<double> dripIntervalSeconds{0.02};
    std::atomic<std::size_t> dripBytes{1'000'000};
    std::atomic<std::size_t> bigBytes{64u << 20};
    std::atomic<int> floodCookies{2000};

    /// The longest request header line it takes.
    static constexpr std::size_t kMaxHeaderLine = 8192;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vomo::test
