/*
 * Keeps one head deadline per connection key. awaited_ maps a key to its socket and due time, and
 * dues_ holds the same pairs ordered by time, so the watch thread sees the earliest first. await()
 * replaces a key's deadline, starting the thread on first use or waking it when the new deadline
 * is the earliest. run() sleeps until the earliest due and shuts that socket down. stop() joins
 * the thread and clears all state, so a later await starts afresh.
 */
#include "tools/backend/HeadDeadlines.h"

#include <pthread.h>
#include <sys/socket.h>

namespace vomo::tools {

HeadDeadlines::~HeadDeadlines() {
    stop();
}

void HeadDeadlines::await(const void* key, int socket, Clock::time_point due) {
    std::lock_guard lock(mutex_);
    // Dropping the old due first keeps dues_ at one pair per key.
    dropDue(key);
    awaited_[key] = {socket, due};
    // Only a new earliest deadline shortens the thread's current wait, so only then is it woken.
    const bool first = dues_.empty() || due < dues_.begin()->first;
    dues_.emplace(due, key);
    if (!thread_.joinable() && !stopping_)
        thread_ = std::thread([this] { run(); });
    else if (first)
        changed_.notify_one();
}

void HeadDeadlines::arrived(const void* key) {
    std::lock_guard lock(mutex_);
    // The awaited_ entry stays behind without a due, so run never reaches it, and the next await
    // or forget still finds it.
    dropDue(key);
}

void HeadDeadlines::forget(const void* key) {
    std::lock_guard lock(mutex_);
    dropDue(key);
    awaited_.erase(key);
}

void HeadDeadlines::dropDue(const void* key) {
    const auto found = awaited_.find(key);
    if (found != awaited_.end())
        dues_.erase({found->second.due, key});
}

void HeadDeadlines::stop() {
    {
        std::lock_guard lock(mutex_);
        // Notifying under the lock means the thread cannot miss the notice between its stopping_
        // check and its wait.
        stopping_ = true;
        changed_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    awaited_.clear();
    dues_.clear();
    // Resetting stopping_ after the join lets a later await start a new thread.
    stopping_ = false;
}

void HeadDeadlines::run() {
    pthread_setname_np(pthread_self(), "vomo-deadlines");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (dues_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto [due, key] = *dues_.begin();
        // wait_until may return early on a notice or spuriously, so the loop looks at the earliest
        // due again each time.
        if (Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        // The due is erased before the shutdown, so each deadline fires at most once.
        dues_.erase(dues_.begin());
        const auto found = awaited_.find(key);
        if (found == awaited_.end())
            continue;
        // Shut down, not closed: the socket stays the connection's until the event loop has closed it.
        ::shutdown(found->second.socket, SHUT_RDWR);
        awaited_.erase(found);
    }
}

}  // namespace vomo::tools
