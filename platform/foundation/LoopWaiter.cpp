#include "platform/foundation/LoopWaiter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/SteadyClock.h"

namespace platform::foundation {
namespace {

/// One source's share of the watch list of a wait.
struct Share {
    std::uint64_t id;
    std::size_t begin;
    std::size_t end;
};

timespec waitSpan(double seconds) {
    const double whole = std::floor(seconds);
    return timespec{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
}

}  // namespace

LoopWaiter::LoopWaiter() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ < 0) {
        // Without it a wait still ends at its time limit: posts from other threads arrive late, not never.
        logLine(std::string("MainLoop: no wake-up descriptor: ") + std::strerror(errno));
    }
}

LoopWaiter::~LoopWaiter() {
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

void LoopWaiter::add(LoopSource& source) {
    const bool known = std::any_of(sources_.begin(), sources_.end(),
                                   [&](const Entry& entry) { return entry.source == &source; });
    if (!known) {
        sources_.push_back(Entry{&source, nextId_++});
    }
}

void LoopWaiter::remove(LoopSource& source) {
    std::erase_if(sources_, [&](const Entry& entry) { return entry.source == &source; });
}

LoopSource* LoopWaiter::find(std::uint64_t id) const {
    for (const Entry& entry : sources_) {
        if (entry.id == id) {
            return entry.source;
        }
    }
    return nullptr;
}

void LoopWaiter::wake() {
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        // A full counter (never reached) or an interruption leaves the descriptor readable either way.
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
}

bool LoopWaiter::wait(double seconds) {
    if (sources_.empty() && seconds <= 0) {
        return false;
    }
    // Locals, not members: a source's dispatch may turn the loop again.
    std::vector<FdWatch> watches;
    std::vector<Share> shares;
    shares.reserve(sources_.size());
    double wakeBy = std::numeric_limits<double>::infinity();
    for (const Entry& entry : sources_) {
        const std::size_t begin = watches.size();
        wakeBy = std::min(wakeBy, entry.source->prepare(watches));
        shares.push_back(Share{entry.id, begin, watches.size()});
    }
    double timeout = std::max(0.0, seconds);
    if (wakeBy < std::numeric_limits<double>::infinity()) {
        timeout = std::min(timeout, std::max(0.0, wakeBy - SteadyClock().now()));
    }
    if (timeout > 0 || !watches.empty()) {
        // The wake-up descriptor only matters to a wait that blocks; it comes first.
        const bool blocking = timeout > 0 && wakeFd_ >= 0;
        std::vector<pollfd> polled;
        polled.reserve(watches.size() + 1);
        if (blocking) {
            polled.push_back(pollfd{wakeFd_, POLLIN, 0});
        }
        for (const FdWatch& watch : watches) {
            const short events =
                static_cast<short>((watch.wantRead ? POLLIN : 0) | (watch.wantWrite ? POLLOUT : 0));
            polled.push_back(pollfd{watch.fd, events, 0});
        }
        const timespec span = waitSpan(timeout);
        const int ready = ppoll(polled.data(), polled.size(), &span, nullptr);
        if (ready > 0) {
            const std::size_t first = blocking ? 1 : 0;
            if (blocking && (polled[0].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
            }
            for (std::size_t i = 0; i < watches.size(); ++i) {
                const short revents = polled[first + i].revents;
                watches[i].readable = (revents & POLLIN) != 0;
                watches[i].writable = (revents & POLLOUT) != 0;
                watches[i].failed = (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            }
        }
    }
    bool ran = false;
    for (const Share& share : shares) {
        // Looked up again for each: an earlier source's dispatch may have removed this one.
        if (LoopSource* source = find(share.id)) {
            ran = source->dispatch(
                      std::span<const FdWatch>(watches.data() + share.begin, share.end - share.begin)) ||
                  ran;
        }
    }
    return ran;
}

}  // namespace platform::foundation
