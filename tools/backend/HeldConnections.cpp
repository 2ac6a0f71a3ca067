#include "tools/backend/HeldConnections.h"

#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>

namespace vomo::tools {

HeldConnections::~HeldConnections() {
    stop();
}

std::size_t HeldConnections::strangersBound() const {
    return limits_.total - std::min(limits_.ownShare, limits_.total);
}

HeldConnections::Admission HeldConnections::admit(const void* key, int socket, std::uint32_t address,
                                                  Clock::time_point headDue) {
    std::lock_guard lock(mutex_);
    // The watch is started first: should the thread not start, nothing has been counted yet.
    if (!thread_.joinable() && !stopping_)
        thread_ = std::thread([this] { run(); });
    const bool own = isOwn(address);
    const auto ofAddress = perAddress_.find(address);
    const std::size_t sameAddress = ofAddress != perAddress_.end() ? ofAddress->second : 0;
    // The narrowest bound the connection would pass: one of the connections within it may give way.
    enum class Bound { none, address, strangers, total };
    auto bound = Bound::none;
    if (!own && sameAddress >= limits_.perAddress)
        bound = Bound::address;
    else if (!own && strangers_ >= strangersBound())
        bound = Bound::strangers;
    else if (held_.size() >= limits_.total)
        bound = Bound::total;
    const auto within = [&](const Entry& entry) {
        return bound == Bound::total || (bound == Bound::strangers && !isOwn(entry.address)) ||
               (bound == Bound::address && entry.address == address);
    };
    auto admission = Admission::held;
    if (bound != Bound::none) {
        auto victim = held_.end();
        for (const auto& [since, waiter] : waiting_) {
            const auto found = held_.find(waiter);
            if (found != held_.end() && within(found->second)) {
                victim = found;
                break;
            }
        }
        if (victim == held_.end()) {
            ::shutdown(socket, SHUT_RDWR);
            return Admission::refused;
        }
        letGo(victim);
        admission = Admission::heldInPlaceOfAnother;
    }
    // What may fail for want of memory comes before anything is counted, and is undone should it fail.
    std::size_t* ofThisAddress = own ? nullptr : &perAddress_[address];
    auto& entry = held_[key];
    entry.socket = socket;
    entry.address = address;
    try {
        startWaiting(key, entry, headDue);
    } catch (...) {
        stopWaiting(key, entry);
        held_.erase(key);
        throw;
    }
    if (ofThisAddress != nullptr) {
        ++*ofThisAddress;
        ++strangers_;
    }
    return admission;
}

void HeldConnections::awaitHead(const void* key, Clock::time_point headDue) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return;
    stopWaiting(key, found->second);
    startWaiting(key, found->second, headDue);
}

void HeldConnections::awaitBody(const void* key, Clock::time_point bodyDue) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found == held_.end())
        return;
    auto& entry = found->second;
    // It has waited since it began to wait for its head: a body that trickles is no newer than its head.
    if (!entry.waiting) {
        startWaiting(key, entry, bodyDue);
        return;
    }
    dues_.erase({entry.due, key});
    entry.due = bodyDue;
    addDue(key, bodyDue);
}

void HeldConnections::startWaiting(const void* key, Entry& entry, Clock::time_point due) {
    entry.waiting = true;
    entry.waitingSince = ++beginnings_;
    entry.due = due;
    waiting_.emplace(entry.waitingSince, key);
    addDue(key, due);
}

void HeldConnections::addDue(const void* key, Clock::time_point due) {
    dues_.emplace(due, key);
    if (dues_.begin()->second == key)
        changed_.notify_one();
}

void HeldConnections::whole(const void* key) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found != held_.end())
        stopWaiting(key, found->second);
}

void HeldConnections::closed(const void* key) {
    std::lock_guard lock(mutex_);
    const auto found = held_.find(key);
    if (found != held_.end())
        forget(found);
}

void HeldConnections::stopWaiting(const void* key, Entry& entry) {
    if (!entry.waiting)
        return;
    waiting_.erase({entry.waitingSince, key});
    dues_.erase({entry.due, key});
    entry.waiting = false;
}

void HeldConnections::letGo(std::unordered_map<const void*, Entry>::iterator found) {
    // Shut down, not closed: the socket stays the connection's until the event loop has closed it.
    ::shutdown(found->second.socket, SHUT_RDWR);
    forget(found);
}

void HeldConnections::forget(std::unordered_map<const void*, Entry>::iterator found) {
    stopWaiting(found->first, found->second);
    if (!isOwn(found->second.address)) {
        const auto ofAddress = perAddress_.find(found->second.address);
        if (--ofAddress->second == 0)
            perAddress_.erase(ofAddress);
        --strangers_;
    }
    held_.erase(found);
}

std::size_t HeldConnections::held() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

std::size_t HeldConnections::strangers() const {
    std::lock_guard lock(mutex_);
    return strangers_;
}

void HeldConnections::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_one();
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    held_.clear();
    perAddress_.clear();
    strangers_ = 0;
    waiting_.clear();
    dues_.clear();
    stopping_ = false;
}

void HeldConnections::run() {
    // A thread takes its name from the thread that starts it (here the event loop's).
    pthread_setname_np(pthread_self(), "vomo-deadlines");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (dues_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto [due, key] = *dues_.begin();
        if (Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        const auto found = held_.find(key);
        if (found != held_.end())
            letGo(found);
        else
            dues_.erase(dues_.begin());
    }
}

}  // namespace vomo::tools
