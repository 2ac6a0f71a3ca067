/*
 * Runs one paced upload on a thread of its own. `run` opens a connection and sends a chunked POST
 * head, then sends one chunk every 100 ms until the body is all sent, a send fails or `finish`
 * sets `ending_`; it then sends the closing chunk and keeps the reply's status. The constructor
 * starts that thread at once. `begunWithin`, `sent` and `finish` reach it through `mutex_` and the
 * two condition variables, and `status` or the destructor join it.
 */
#include "tests/tools/backend/PacedUpload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tests/tools/backend/RawConnection.h"

namespace vomo::test {

using namespace std::chrono_literals;

PacedUpload::PacedUpload(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond)
    : thread_([this, port, from, bytes, bytesPerSecond] { run(port, from, bytes, bytesPerSecond); }) {}

PacedUpload::~PacedUpload() {
    // Ending first wakes a `run` still waiting out its 100 ms. The join then waits only for the
    // chunk in flight, the closing chunk and the reply.
    finish();
    if (thread_.joinable())
        thread_.join();
}

bool PacedUpload::begunWithin(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakes, and it returns true at once if the first chunk has
    // already gone.
    return beginning_.wait_for(lock, limit, [this] { return begun_; });
}

std::size_t PacedUpload::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

bool PacedUpload::finish() {
    {
        std::lock_guard lock(mutex_);
        // Once the chunk that completes `bytes` has been chosen, the body ends on its own, so
        // there is nothing left to cut short.
        if (lastChunkGone_)
            return false;
        ending_ = true;
    }
    finishing_.notify_all();
    return true;
}

int PacedUpload::status() {
    // `run` writes `status_` without the lock, so the join is what makes it visible here. Later
    // calls find the thread already joined and return the stored value.
    if (thread_.joinable())
        thread_.join();
    return status_;
}

void PacedUpload::run(int port, const std::string& from, std::size_t bytes, std::size_t bytesPerSecond) {
    RawConnection connection(port, from);
    // Chunks, so that the body may end whenever the test has seen what it waits for.
    bool sent = connection.connected() &&
                connection.send(
                    "POST /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/jpeg\r\n"
                    "Transfer-Encoding: chunked\r\n\r\n");
    // Each chunk is a tenth of the rate, at least one byte: 5000 bytes per second gives 500-byte
    // chunks, and 5 gives 1-byte chunks.
    const auto part = std::max<std::size_t>(bytesPerSecond / 10, 1);
    // Deadlines step by 100 ms from one fixed start, so a slow send shortens the next wait instead
    // of adding drift.
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (sent && !ending_ && sent_ < bytes) {
        const auto size = std::min(part, bytes - sent_);
        lastChunkGone_ = sent_ + size == bytes;
        // The lock is released during the send, so callers of `sent`, `finish` and `begunWithin`
        // are not held up by a slow network.
        lock.unlock();
        char length[32];
        // The chunk size line is in hex: 500 bytes are sent as "1f4\r\n".
        std::snprintf(length, sizeof length, "%zx\r\n", size);
        sent = connection.send(length + std::string(size, 'a') + "\r\n");
        lock.lock();
        if (sent)
            sent_ += size;
        // Waiters are woken after the first attempt, whether or not that send went through.
        begun_ = true;
        beginning_.notify_all();
        // The pace of the client's network, until it is told to end.
        next += 100ms;
        finishing_.wait_until(lock, next, [this] { return ending_; });
    }
    lock.unlock();
    // The zero-length chunk ends the body whether it stopped early or was complete. It is skipped
    // once a send has failed.
    sent = sent && connection.send("0\r\n\r\n");
    // The status is 0 when the connection or any send failed; otherwise it is what `statusOf`
    // makes of the reply.
    status_ = sent ? statusOf(connection.reply(10s)) : 0;
}

}  // namespace vomo::test
