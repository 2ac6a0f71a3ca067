#include "tools/backend/SizedThread.h"

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace vomo::tools {

namespace {

/// What the new thread runs; an exception that leaves `body` ends the process, as with `std::thread`.
void* runBody(void* body) noexcept {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return nullptr;
}

}  // namespace

SizedThread::SizedThread(std::function<void()> body, std::size_t stackBytes) noexcept {
    auto* handed = new (std::nothrow) std::function<void()>(std::move(body));
    if (handed == nullptr)
        return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    pthread_attr_t attributes;
    if (stackBytes > SIZE_MAX - page || pthread_attr_init(&attributes) != 0) {
        delete handed;
        return;
    }
    // The guard's size is left as it is (a page), below the stack: an overflow faults on it.
    started_ = pthread_attr_setstacksize(&attributes, (stackBytes + page - 1) / page * page) == 0 &&
               pthread_create(&thread_, &attributes, runBody, handed) == 0;
    pthread_attr_destroy(&attributes);
    if (!started_)
        delete handed;
}

SizedThread::~SizedThread() {
    join();
}

SizedThread::SizedThread(SizedThread&& other) noexcept
    : thread_(other.thread_), started_(std::exchange(other.started_, false)) {}

SizedThread& SizedThread::operator=(SizedThread&& other) noexcept {
    if (this != &other) {
        join();
        thread_ = other.thread_;
        started_ = std::exchange(other.started_, false);
    }
    return *this;
}

bool SizedThread::isCurrent() const noexcept {
    return started_ && pthread_equal(thread_, pthread_self()) != 0;
}

void SizedThread::join() noexcept {
    if (started_)
        pthread_join(thread_, nullptr);
    started_ = false;
}

}  // namespace vomo::tools
