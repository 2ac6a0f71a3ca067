#pragma once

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
/// Requests are served on the server's own threads, several at once (`Options::workers`); `stop` (or
/// destruction) waits for them to end.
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
        /// where this data folder's manual clock stopped last time, else at `manualStart`.
        bool manualClock = false;
        std::int64_t manualStart = BackendClock::kManualStart;
        /// How many requests work on the database at once, each on a connection of its own; 0: one per
        /// core this process may run on.
        std::size_t workers = 0;
        /// How long a kept connection may wait for its next request before it is let go (0: next to none).
        int keepAliveSeconds = 1;
    };

    /// The cores this process may run on (its CPU affinity), at least one.
    static std::size_t coresAvailable();
    /// Threads that hold the clients' connections, per worker: a kept connection holds a thread until it
    /// closes, and most of a connection's life is spent waiting for the client.
    static constexpr std::size_t kConnectionThreadsPerWorker = 16;

    /// How long a request may take to arrive, its first byte on a new connection included (the wait
    /// between the requests of a kept connection is `Options::keepAliveSeconds`).
    static constexpr int kReadTimeoutSeconds = 5;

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
