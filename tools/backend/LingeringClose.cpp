/*
 * Takes over sockets that are to be closed lingeringly. One thread watches them with epoll and
 * discards whatever the client still sends. Each socket is closed when the client closes, errors,
 * stays silent past `limits_.silence`, reaches `limits_.longest`, or sends more than
 * `limits_.bytes`. The epoll instance, the wake eventfd and the thread are made on the first
 * `take`. `stop` wakes and joins the thread, closes everything and clears `stopping_`, so a later
 * `take` can start it all again.
 */
#include "tools/backend/LingeringClose.h"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vomo::tools {

LingeringClose::~LingeringClose() {
    stop();
}

void LingeringClose::take(int socket) noexcept {
    std::lock_guard lock(mutex_);
    bool taken = false;
    try {
        // The room and stopping checks come before `ready()`, so a socket that would be refused
        // starts no thread. If `watch` throws while inserting into the map, its entry is erased
        // and the socket is closed below.
        taken = sockets_.size() < limits_.most && !stopping_ && ready() && watch(socket);
    } catch (...) {
        sockets_.erase(socket);
    }
    // No room, no thread or no memory: closed at once, as it would have been.
    if (!taken)
        ::close(socket);
}

bool LingeringClose::ready() {
    // On a failed setup, everything is closed and the descriptors are reset to -1, so the next
    // `take` tries the setup again.
    if (epoll_ < 0) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake_;
        if (epoll_ < 0 || wake_ < 0 || epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) {
            closeAll();
            return false;
        }
    }
    // The thread is started again after `stop` has joined it.
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    return true;
}

bool LingeringClose::watch(int socket) {
    const auto now = Clock::now();
    // `silentUntil` moves forward with every read, while `endsAt` stays fixed from the moment the
    // socket is taken.
    sockets_[socket] = Socket{now + limits_.silence, now + limits_.longest, 0};
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = socket;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event) != 0) {
        sockets_.erase(socket);
        return false;
    }
    // The thread's wait is worked out from the sockets it knew of.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto woken = ::write(wake_, &one, sizeof one);
    return true;
}

void LingeringClose::finish(int socket) {
    // Out of the watch first: the number may be another socket's the moment it is closed.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    ::close(socket);
}

std::size_t LingeringClose::lingering() const {
    std::lock_guard lock(mutex_);
    return sockets_.size();
}

bool LingeringClose::drain(int socket, Socket& state, Clock::time_point now) {
    char scratch[16384];
    for (;;) {
        const auto n = recv(socket, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0) {
            state.read += static_cast<std::size_t>(n);
            state.silentUntil = now + limits_.silence;
            // Once more than `limits_.bytes` has been read, the client is no longer waited on.
            if (state.read > limits_.bytes)
                return true;
            continue;
        }
        // The client closed its end (0), or the connection failed: done. Nothing more now: go on lingering.
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
}

void LingeringClose::run() {
    pthread_setname_np(pthread_self(), "vomo-linger");
    std::vector<epoll_event> events(64);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto soonest = Clock::time_point::max();
        for (const auto& [socket, state] : sockets_)
            soonest = std::min({soonest, state.silentUntil, state.endsAt});
        int waitMs = -1;
        if (soonest != Clock::time_point::max()) {
            // The wait is rounded up so the thread does not wake a little early and spin: 1.2 ms
            // left waits 2. A deadline already passed waits 0, and no wait exceeds 60 seconds.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now()).count();
            waitMs = static_cast<int>(std::clamp<long long>(left, 0, 60000));
        }
        const int epoll = epoll_;
        // Unlocked during the wait so `take` can add sockets. `epoll_` was copied while the lock
        // was held.
        lock.unlock();
        const int ready = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), waitMs);
        lock.lock();
        const auto now = Clock::now();
        for (int i = 0; i < ready; ++i) {
            const int socket = events[static_cast<std::size_t>(i)].data.fd;
            // Reading the eventfd resets its counter, so it stops reporting ready until the next
            // wake.
            if (socket == wake_) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
                continue;
            }
            const auto found = sockets_.find(socket);
            if (found != sockets_.end() && drain(socket, found->second, now)) {
                finish(socket);
                sockets_.erase(found);
            }
        }
        // The deadlines are checked after the events, so a socket that just sent data has its
        // silence deadline renewed first.
        for (auto it = sockets_.begin(); it != sockets_.end();) {
            if (now >= it->second.silentUntil || now >= it->second.endsAt) {
                finish(it->first);
                it = sockets_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void LingeringClose::closeAll() {
    for (const auto& [socket, state] : sockets_)
        finish(socket);
    sockets_.clear();
    if (epoll_ >= 0)
        ::close(epoll_);
    if (wake_ >= 0)
        ::close(wake_);
    // Set to -1 so `ready()` creates them afresh.
    epoll_ = wake_ = -1;
}

void LingeringClose::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (wake_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto woken = ::write(wake_, &one, sizeof one);
        }
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    closeAll();
    // Cleared after the sockets are closed, so the listener can be used again after a `stop`.
    stopping_ = false;
}

}  // namespace vomo::tools
