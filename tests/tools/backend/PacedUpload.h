#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace vomo::test {

/// A form sent at a pace, in parts of a tenth of a second, on a thread of its own, as a client on a slow
/// network uploads it; its reply is read once it is sent. The back end sees its pace in the kernel's count
/// of the bytes it received, by the real clock: so this client keeps real time, the one place the tests do.
class PacedUpload {
  public:
    PacedUpload(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond);
    ~PacedUpload();
    PacedUpload(const PacedUpload&) = delete;
    PacedUpload& operator=(const PacedUpload&) = delete;

    /// Its head and the first part of its body are sent.
    bool begun() const { return begun_; }
    bool done() const { return done_; }
    /// Waits for the reply: its status, 0 for none.
    int status();

  private:
    void run(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond);

    std::atomic<bool> begun_{false};
    std::atomic<bool> done_{false};
    int status_ = 0;
    std::thread thread_;
};

}  // namespace vomo::test
