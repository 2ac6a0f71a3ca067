#include "tools/backend/RequestWorkers.h"

#include <pthread.h>

namespace vomo::tools {

RequestWorkers::~RequestWorkers() {
    stop();
}

void RequestWorkers::run(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    if (work_.size() > idle_ && threads_.size() < most_)
        threads_.emplace_back([this] { serve(); });
    else
        ready_.notify_one();
}

void RequestWorkers::stop() {
    std::vector<std::thread> ending;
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
    // A thread takes its name from the thread that starts it (here the event loop's): its own name tells
    // the two apart in a profile.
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
