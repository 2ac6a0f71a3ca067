#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace vomo::test {

/// A body sent at a pace, in chunks of a tenth of a second, on a thread of its own, as a client on a slow
/// network uploads a picture, until the test has seen what it waited for meanwhile: the body then ends, and
/// its reply is read. The back end sees its pace in the kernel's count of the bytes it received, by the real
/// clock: so this client keeps real time, the one place the tests do.
class PacedUpload {
  public:
    /// A body of `bytes` at most, at `bytesPerSecond`.
    PacedUpload(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond);
    /// Ends the body, and waits for the reply.
    ~PacedUpload();
    PacedUpload(const PacedUpload&) = delete;
    PacedUpload& operator=(const PacedUpload&) = delete;

    /// Whether its head and the first chunk of its body are sent within `limit`.
    bool begunWithin(std::chrono::milliseconds limit);
    /// Ends the body after the chunk under way. False when its last chunk had gone already: it was no longer
    /// on its way.
    bool finish();
    /// Waits for the reply: its status, 0 for none.
    int status();
    /// Bytes of the body sent so far (all the connection took, where it was closed on the way).
    std::size_t sent() const;

  private:
    void run(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond);

    mutable std::mutex mutex_;
    std::condition_variable finishing_;
    std::condition_variable beginning_;
    bool begun_ = false;
    bool ending_ = false;
    bool lastChunkGone_ = false;
    std::size_t sent_ = 0;
    int status_ = 0;
    std::thread thread_;
};

}  // namespace vomo::test
