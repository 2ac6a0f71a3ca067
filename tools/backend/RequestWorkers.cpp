#include "tools/backend/RequestWorkers.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

namespace vomo::tools {

RequestWorkers::~RequestWorkers() {
    stop();
}

bool RequestWorkers::run(std::function<void()> work) noexcept {
    std::lock_guard lock(mutex_);
    try {
        work_.push_back(std::move(work));
    } catch (...) {
        return false;
    }
    if (work_.size() <= idle_ || threads_.size() >= most_) {
        ready_.notify_one();
        return true;
    }
    try {
        // Room for every thread there may be, once: a start that fails leaves nothing half done.
        threads_.reserve(most_);
        auto serving = [this] { serve(); };
        auto thread = start_ ? start_(serving) : SizedThread(serving, kStackBytes);
        if (thread.joinable()) {
            threads_.push_back(std::move(thread));
            return true;
        }
    } catch (...) {
    }
    // The threads there are take the work in their turn; with none, nothing would.
    if (!threads_.empty()) {
        ready_.notify_one();
        return true;
    }
    work_.pop_back();
    return false;
}

void RequestWorkers::stop() {
    std::vector<SizedThread> ending;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ending.swap(threads_);
        ready_.notify_all();
    }
    for (auto& thread : ending)
        thread.join();
    // No thread ends for idleness while stopping: the last that did is here, and it joined the one before.
    SizedThread ended;
    {
        std::lock_guard lock(mutex_);
        ended = std::move(ended_);
        stopping_ = false;
    }
    ended.join();
}

void RequestWorkers::serve() {
    // A thread takes its name from the thread that starts it (here the event loop's): its own name tells
    // the two apart in a profile.
    pthread_setname_np(pthread_self(), "vomo-request");
    // Joined once the lock is let go (declared first, it goes last).
    SizedThread earlier;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (work_.empty()) {
            if (stopping_)
                return;
            ++idle_;
            const bool woken =
                ready_.wait_for(lock, idleTime_, [this] { return !work_.empty() || stopping_; });
            --idle_;
            if (!woken) {
                earlier = leave();
                return;
            }
            continue;
        }
        auto work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

SizedThread RequestWorkers::leave() {
    const auto own = std::find_if(threads_.begin(), threads_.end(),
                                  [](const SizedThread& thread) { return thread.isCurrent(); });
    if (own == threads_.end())
        return {};
    auto earlier = std::move(ended_);
    ended_ = std::move(*own);
    if (own != threads_.end() - 1)
        *own = std::move(threads_.back());
    threads_.pop_back();
    return earlier;
}

}  // namespace vomo::tools
