/*
 * Wraps an httplib task queue that `make_` builds on the first `enqueue`. Until then, `shutdown`
 * and `on_idle` do nothing. The mutex guarantees the inner queue is made once, even under
 * concurrent first calls.
 */
#include "tools/backend/LazyTaskQueue.h"

namespace vomo::tools {

LazyTaskQueue::LazyTaskQueue(std::function<httplib::TaskQueue*()> make) : make_(std::move(make)) {}

void LazyTaskQueue::enqueue(std::function<void()> fn) {
    httplib::TaskQueue* queue = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!queue_)
            queue_.reset(make_());
        queue = queue_.get();
    }
    // The task is handed over after the lock is released, so the inner queue's `enqueue` never
    // runs while holding `mutex_`.
    queue->enqueue(std::move(fn));
}

void LazyTaskQueue::shutdown() {
    std::lock_guard lock(mutex_);
    // A queue never made has no threads to wait for.
    if (queue_)
        queue_->shutdown();
}

void LazyTaskQueue::on_idle() {
    std::lock_guard lock(mutex_);
    if (queue_)
        queue_->on_idle();
}

}  // namespace vomo::tools
