#include "tools/backend/RequestWorkers.h"

#include <pthread.h>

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
        // Room for every thread there may be, once: a start that fails leaves
        // nothing half done.
        threads_.reserve(most_);
        auto serving = [this] { serve(); };
        auto thread = start_ ? start_(serving) : SizedThread(serving, kStackBytes);
        if (thread.joinable()) {
            threads_.push_back(std::move(thread));
            return true;
        }
    } catch (...) {
    }
    // The threads there are take the work in their turn; with none, nothing
    // would.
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
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void RequestWorkers::serve() {
    // A thread takes its name from the thread that starts it (here the event
    // loop's): its own name tells the two apart in a profile.
    pthread_setname_np(pthread_self(), "vomo-request");
    std::unique_lock lock(mutex_);
    for (;;) {
        if (work_.empty()) {
            if (stopping_)
                return;
            ++idle_;
            ready_.wait(lock);
            --idle_;
            continue;
        }
        auto work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace vomo::tools
