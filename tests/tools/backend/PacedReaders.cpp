/*
 * Simulates slow clients. Each of count raw connections sends all its requests for the same image
 * at once. A background thread then reads every connection at a shared pace and counts the whole
 * replies received. The mutex guards all reader state and the counters, and changed_ wakes waiters
 * after each pacing tick and on stop. When the server closes a connection short of its replies,
 * the close is counted as mid-reply or between replies. finish stops the pacing and drains the
 * rest at full speed.
 */
#include "tests/tools/backend/PacedReaders.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace vomo::test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

PacedReaders::PacedReaders(int port, std::size_t count, const std::string& from, std::size_t bytesPerSecond,
                           int receiveBuffer, std::size_t requests)
    : requests_(requests) {
    std::string asked;
    // The requests go out pipelined in one send. A failed connect or send marks the reader closed,
    // and closed readers count as done in readAtLeast and are skipped when reading.
    for (std::size_t i = 0; i < requests; ++i)
        asked += "GET /o2o_img/banner/home-1.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        Reader reader;
        reader.connection = std::make_unique<RawConnection>(port, from, receiveBuffer);
        reader.closed = !reader.connection->connected() || !reader.connection->send(asked);
        readers_.push_back(std::move(reader));
    }
    thread_ = std::thread([this, bytesPerSecond] { run(bytesPerSecond); });
}

PacedReaders::~PacedReaders() {
    stop();
}

void PacedReaders::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool PacedReaders::readAtLeast(std::size_t replies, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // On timeout wait_for returns the predicate's value, so this reports whether every reader
    // either has at least replies replies or was closed.
    return changed_.wait_for(lock, limit, [&] {
        return std::all_of(readers_.begin(), readers_.end(),
                           [&](const Reader& reader) { return reader.closed || reader.replies >= replies; });
    });
}

std::size_t PacedReaders::replies() const {
    std::lock_guard lock(mutex_);
    std::size_t replies = 0;
    for (const auto& reader : readers_)
        replies += reader.replies;
    return replies;
}

std::size_t PacedReaders::cutMidReply() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

std::size_t PacedReaders::closedBetweenReplies() const {
    std::lock_guard lock(mutex_);
    return between_;
}

void PacedReaders::countReplies(Reader& reader) {
    // Each time replyEnd finds a whole reply at the front, its bytes are dropped and one reply is
    // counted; the unfinished tail of a reply stays in partial for the next read.
    for (auto end = replyEnd(reader.partial); end != std::string::npos; end = replyEnd(reader.partial)) {
        reader.partial.erase(0, end);
        ++reader.replies;
    }
}

void PacedReaders::finish(std::chrono::milliseconds limit) {
    // Pacing stops first, so this thread is the only reader. Each reader still short of its
    // replies is then read without limit whenever poll reports data. This goes on until all are
    // done or closed, or the time runs out.
    stop();
    const auto until = Clock::now() + limit;
    std::lock_guard lock(mutex_);
    for (;;) {
        std::vector<pollfd> open;
        std::vector<Reader*> which;
        for (auto& reader : readers_) {
            if (!reader.closed && reader.replies < requests_) {
                open.push_back({reader.connection->fd(), POLLIN, 0});
                which.push_back(&reader);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (open.empty() || left <= 0 || poll(open.data(), open.size(), static_cast<int>(left)) <= 0)
            return;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].revents != 0)
                read(*which[i], SIZE_MAX);
        }
    }
}

std::size_t PacedReaders::readWhole() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(readers_.begin(), readers_.end(),
                      [this](const Reader& reader) { return reader.replies >= requests_; }));
}

void PacedReaders::read(Reader& reader, std::size_t most) {
    char buffer[16384];
    for (std::size_t got = 0; !reader.closed && got < most;) {
        const auto n =
            recv(reader.connection->fd(), buffer, std::min(sizeof buffer, most - got), MSG_DONTWAIT);
        // Nothing is waiting on the non-blocking socket, so the reader stays open for the next
        // tick.
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            // Closed by the server (an end, or a reset): where in a reply it was, is what counts. After the
            // last reply it asked for, its connection is kept for nothing more, and may be let go.
            reader.closed = true;
            if (reader.replies < requests_)
                ++(reader.partial.empty() ? between_ : cut_);
            return;
        }
        got += static_cast<std::size_t>(n);
        reader.read += static_cast<std::size_t>(n);
        reader.partial.append(buffer, static_cast<std::size_t>(n));
        countReplies(reader);
    }
}

void PacedReaders::run(std::size_t bytesPerSecond) {
    const auto started = Clock::now();
    auto next = started;
    std::unique_lock lock(mutex_);
    // The pace of the clients' network; the wait ends at once when they are stopped.
    while (!changed_.wait_until(lock, next += 20ms, [this] { return stopping_; })) {
        // due is the total number of bytes each client may have read so far. For example, 1000
        // bytes per second after 0.5 s gives 500, so a reader at 300 may take 200 more. next
        // advances in fixed 20 ms steps, so the ticks do not drift.
        const auto due =
            static_cast<std::size_t>(static_cast<double>(bytesPerSecond) *
                                     std::chrono::duration<double>(Clock::now() - started).count());
        for (auto& reader : readers_) {
            if (due > reader.read)
                read(reader, due - reader.read);
        }
        changed_.notify_all();
    }
}

}  // namespace vomo::test
