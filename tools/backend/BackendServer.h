#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "tools/backend/BackendClock.h"

namespace vomo::tools {

/// The sample back end: an HTTP server on 127.0.0.1 that answers the app's requests (JSONP replies,
/// form posts, sign-on and information pages, pictures, the version service) from a SQLite database in
/// a data folder. The terminal driver and tests start it in-process; `vomo-backend` runs it alone.
/// Its connections are held by an event loop (`HttpListener`), its requests worked on by threads of their
/// own, several at once on the database (`Options::workers`); `stop` (or destruction) waits for them to
/// end.
class Database;

class BackendServer {
  public:
    struct Options {
        /// Folder of the database file; created when missing.
        std::string dataDir;
        /// 0 picks a free port.
        int port = 0;
        /// The folder of the seed files that fill a new database; empty: the repository's.
        std::string seedFolder;
        /// Real time, or a manual clock that moves only by `clock().advance(...)`. A manual clock starts
        /// where this data folder's manual clock stopped last time, or, after a back end killed before its
        /// stop, at the reading of its last commit (`Database`); else at `manualStart`.
        bool manualClock = false;
        std::int64_t manualStart = BackendClock::kManualStart;
        /// How many requests work on the database at once (its pool of connections); 0: one per core this
        /// process may run on.
        std::size_t workers = 0;
        /// How long a kept connection may wait for its next request before it is let go (0: connections are
        /// not kept).
        int keepAliveSeconds = 1;
        /// How long a request head may take to come whole, and a body from the end of its head; tests
        /// shorten them.
        std::chrono::milliseconds headDeadline = kHeadDeadline;
        std::chrono::milliseconds bodyDeadline = kBodyDeadline;
        /// How long a reply may take to be taken whole by its client, from its first byte; tests shorten it.
        std::chrono::milliseconds replyDeadline = kReplyDeadline;
        /// Connections held at once in all (0: `connectionLimit()`) and from one address other than
        /// 127.0.0.1 (0: `kConnectionsPerAddress`); tests make them small.
        std::size_t connections = 0;
        std::size_t connectionsPerAddress = 0;
        /// How many new connections may wait to be taken in past the total (0: `kMostConnections`); tests
        /// make it small, so that a few sockets fill it.
        std::size_t listenBacklog = 0;
        /// How long a request may wait for its write in all (`kWriteWait`); tests shorten it.
        std::chrono::milliseconds writeWait = kWriteWait;
        /// How long a body may be silent and a reply's client take nothing (`kIdleSeconds`); tests that hold
        /// sockets open longer lengthen it.
        int idleSeconds = kIdleSeconds;
    };

    /// The cores this process may run on (its CPU affinity), at least one.
    static std::size_t coresAvailable();
    /// A request head (its request line and header lines) must come whole within this of its connection's
    /// opening, or, on a kept connection, of the end of the wait for the next request: a client that sends
    /// a byte now and then holds its connection no longer. A body must then come whole within
    /// `kBodyDeadline` of its head's end (the app's forms come at once; a form of the largest size at a
    /// modem's pace takes a few seconds).
    static constexpr std::chrono::milliseconds kHeadDeadline{5000};
    static constexpr std::chrono::milliseconds kBodyDeadline{30000};
    /// A reply must be taken whole within this of its first byte: a client that reads a byte now and then
    /// holds its connection no longer (the largest reply, a picture, takes a few seconds at a modem's pace).
    static constexpr std::chrono::milliseconds kReplyDeadline{30000};
    /// How long a request may wait for its write in all: for the write turn, behind the writers before it
    /// and for a write lock another process holds (a backup, sqlite3 in a shell). Past it the request is
    /// answered 503 with "Retry-After", its write not done. Requests that wait for writes hold at most half
    /// the connections (`Options::connections`); a write that would wait beyond them is answered so at once.
    static constexpr std::chrono::milliseconds kWriteWait{10000};
    /// How long a body may be silent, and a reply's client take nothing (for as long as a client reading
    /// 4 KB/s could too, at least: `HeldConnections`).
    static constexpr int kIdleSeconds = 5;
    /// Connections one client address other than 127.0.0.1 may hold at once, and what 127.0.0.1 keeps from
    /// all the others together. Every client of this machine (the app, whose screens open many at once for
    /// their pictures, the driver, the tests, the load bench) is 127.0.0.1: it is bounded by the total
    /// alone, and when every connection is taken, a new one waits its turn while those that show least sign
    /// of a client at work give way (`HeldConnections`), so idle, slow or never-reading sockets of this
    /// machine's own cannot keep its clients out either.
    static constexpr std::size_t kConnectionsPerAddress = 128;
    static constexpr std::size_t kMostConnections = 1024;
    /// The largest request body read, as its bytes come (no body is taken encoded); a form has its own
    /// smaller limit (`FormLimits::kLargestForm`).
    static constexpr std::size_t kLargestBody = 1024 * 1024;
    /// Connections held at once in all: `kMostConnections`, or half the files this process may open
    /// where that is fewer (a connection from this process itself, as the driver's, takes two).
    static std::size_t connectionLimit();
    /// Raises the process's soft limit of open files to its hard limit, as servers do (a usual shell
    /// gives 1,024, of which the connections would have half); `start` does it before it sizes its total.
    static void raiseOpenFilesLimit();

    static constexpr const char* kDatabaseFileName = "vomo-backend.sqlite";

    BackendServer();
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    std::optional<platform::foundation::Error> start(const Options& options);
    std::optional<platform::foundation::Error> start(int port, const std::string& dataDir);
    void stop();

    bool running() const;
    int port() const;
    /// How many connections the back end holds now: for tests that wait for it to have taken theirs; and of
    /// them, replies whose clients it judges stalled: for tests that wait for one to give way.
    std::size_t connectionsHeld() const;
    std::size_t connectionsStalled() const;
    /// "http://127.0.0.1:<port>/": the back end's base address, also that of the sign-on pages and of
    /// the information pages.
    std::string baseUrl() const;
    /// The image CDN base: `baseUrl()` + "o2o_img/".
    std::string imageBaseUrl() const;
    /// The version service's check address, ending in "?".
    std::string versionCheckUrl() const;

    /// The back end's clock; with a manual clock, tests and the driver move it on.
    BackendClock& clock();
    const BackendClock& clock() const;
    /// The back end's store, as its requests see it: for the driver's look into what the back end sent, and
    /// for tests that take the disk away from under it.
    Database& database();

    /// Whether a reply of `bodyBytes` to a client at `remoteAddress` is worth compressing: not to this
    /// machine (loopback moves bytes faster than either end compresses them), not a reply that fits in
    /// one packet anyway. Others are compressed as the client accepts (Brotli or gzip).
    static bool compressionPays(const std::string& remoteAddress, std::size_t bodyBytes);
    /// Replies smaller than this go as they are.
    static constexpr std::size_t kSmallestCompressed = 1400;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vomo::tools
