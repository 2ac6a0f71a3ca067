#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/backend/RawConnection.h"

namespace vomo::test {

/// Clients that each ask for a picture many times over on one connection, all the requests at once, and read
/// the replies at a pace, as a shopper's phone on a slow network fills a page of pictures; on a thread of
/// their own. The back end sees their pace in the kernel's count of the bytes they took, by the real clock:
/// so they keep real time, as `PacedUpload` does.
class PacedReaders {
  public:
    /// `count` clients from `from`, each reading `bytesPerSecond` and asking for `requests` pictures, with a
    /// receive buffer of `receiveBuffer` bytes (0: the system's).
    PacedReaders(int port, std::size_t count, const std::string& from, std::size_t bytesPerSecond,
                 int receiveBuffer = 0, std::size_t requests = 40);
    ~PacedReaders();
    PacedReaders(const PacedReaders&) = delete;
    PacedReaders& operator=(const PacedReaders&) = delete;

    /// Whether every client still open has read `replies` whole replies, waiting for that up to `limit`.
    bool readAtLeast(std::size_t replies, std::chrono::milliseconds limit);
    /// Ends the reading at a pace, then reads the rest of every reply each asked for as fast as it comes,
    /// until each has read all or the server closed its connection (or `limit` passed): a connection closed
    /// shows only once what came before its end has been read.
    void finish(std::chrono::milliseconds limit);

    /// Whole replies read, by all of them.
    std::size_t replies() const;
    /// Connections the server closed in the middle of a reply (part of it read).
    std::size_t cutMidReply() const;
    /// Connections the server closed between two replies or before the first (not after the last).
    std::size_t closedBetweenReplies() const;
    /// Connections whose every reply was read.
    std::size_t readWhole() const;

  private:
    struct Reader {
        std::unique_ptr<RawConnection> connection;
        /// Bytes read so far, and of the reply under way.
        std::size_t read = 0;
        std::string partial;
        std::size_t replies = 0;
        bool closed = false;
    };
    void stop();
    void run(std::size_t bytesPerSecond);
    /// Reads what has come for `reader`, `most` bytes at most.
    void read(Reader& reader, std::size_t most);
    /// Takes the whole replies out of what `reader` has read of them.
    static void countReplies(Reader& reader);

    const std::size_t requests_;
    std::vector<Reader> readers_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t cut_ = 0;
    std::size_t between_ = 0;
    std::thread thread_;
};

}  // namespace vomo::test
