/*
 * Keeps the observers in a `Registry` that the centre owns and tokens reference only weakly, so a
 * token that outlives the centre finds nothing to remove. Every observer shares an `active` flag
 * with any delivery already copied from it. `post` copies the matching handlers under the mutex,
 * then calls them with the mutex released, checking the flag before each call, so an observer
 * removed by an earlier handler is skipped. Observers added with an owner are pruned when a post
 * finds their owner gone, and during their handler that owner is kept alive.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/foundation/Values.h"

namespace platform::foundation {

struct NotificationCenter::Token::Registry {
    struct Observer {
        std::uint64_t id;
        std::string name;
        const void* object;
        Handler handler;
        bool hasOwner;
        std::weak_ptr<const void> owner;
        // Recorded when the observer is added, so `removeObserver` can match by raw address even
        // after the weak pointer has expired.
        const void* ownerAddress;
        // Cleared on removal, so that a delivery already under way skips it.
        std::shared_ptr<bool> active;
    };

    std::recursive_mutex mutex;
    std::vector<Observer> observers;
    std::uint64_t nextId = 1;

    // Ids start at 1, so the id 0 of a default or moved-from token matches nothing.
    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        auto it =
            std::find_if(observers.begin(), observers.end(), [id](const Observer& o) { return o.id == id; });
        if (it != observers.end()) {
            *it->active = false;
            observers.erase(it);
        }
    }

    bool contains(std::uint64_t id) {
        std::lock_guard lock(mutex);
        return std::any_of(observers.begin(), observers.end(),
                           [id](const Observer& o) { return o.id == id; });
    }
};

NotificationCenter::Token::~Token() {
    remove();
}

// The source is left with id 0 and no registry, so its destructor does nothing.
NotificationCenter::Token::Token(Token&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

NotificationCenter::Token& NotificationCenter::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // The registration this token held is removed before it takes over the other's.
        remove();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NotificationCenter::Token::remove() {
    // The lock fails once the centre is gone, and then there is nothing to remove; clearing both
    // fields turns later calls into no-ops.
    if (auto registry = registry_.lock()) {
        registry->remove(id_);
    }
    registry_.reset();
    id_ = 0;
}

bool NotificationCenter::Token::isActive() const {
    auto registry = registry_.lock();
    return registry && registry->contains(id_);
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Token::Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed, so that observers in static objects can still remove themselves at exit.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string_view name, const void* object,
                                                          Handler handler) {
    std::lock_guard lock(registry_->mutex);
    // Ids only ever increase, so a stale token can never remove a newer observer.
    const std::uint64_t id = registry_->nextId++;
    registry_->observers.push_back(Token::Registry::Observer{
        id, std::string(name), object, std::move(handler), false, {}, nullptr, std::make_shared<bool>(true)});
    return Token(registry_, id);
}

void NotificationCenter::addObserver(std::weak_ptr<const void> owner, std::string_view name,
                                     const void* object, Handler handler) {
    std::lock_guard lock(registry_->mutex);
    const void* address = owner.lock().get();
    // An owner that is already gone registers nothing.
    if (address == nullptr) {
        return;
    }
    const std::uint64_t id = registry_->nextId++;
    registry_->observers.push_back(Token::Registry::Observer{id, std::string(name), object,
                                                             std::move(handler), true, std::move(owner),
                                                             address, std::make_shared<bool>(true)});
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name) {
    std::lock_guard lock(registry_->mutex);
    auto& observers = registry_->observers;
    for (auto it = observers.begin(); it != observers.end();) {
        // Only observers added with an owner can match, never those held by tokens; an empty name
        // matches all of the owner's names.
        if (it->hasOwner && it->ownerAddress == owner && (name.empty() || it->name == name)) {
            *it->active = false;
            it = observers.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::post(std::string_view name, const void* object) {
    post(name, object, absentValue());
}

void NotificationCenter::post(std::string_view name, const void* object, const nlohmann::json& userInfo) {
    struct Delivery {
        Handler handler;
        std::shared_ptr<bool> active;
        bool hasOwner;
        std::weak_ptr<const void> owner;
    };
    std::vector<Delivery> deliveries;
    {
        std::lock_guard lock(registry_->mutex);
        auto& observers = registry_->observers;
        for (auto it = observers.begin(); it != observers.end();) {
            // Expired owners are pruned during every post, whether or not their name matches.
            if (it->hasOwner && it->owner.expired()) {
                *it->active = false;
                it = observers.erase(it);
                continue;
            }
            // An observer with a null object receives posts made with any object; otherwise the
            // pointers must be equal.
            if (it->name == name && (it->object == nullptr || it->object == object)) {
                deliveries.push_back(Delivery{it->handler, it->active, it->hasOwner, it->owner});
            }
            ++it;
        }
    }
    // Holds references to this call's name and user info, so it is valid only while the handlers
    // run.
    const Notification notification(name, object, userInfo);
    for (auto& delivery : deliveries) {
        if (!*delivery.active) {
            continue;
        }
        if (delivery.hasOwner) {
            // Keep the owner alive for the length of its handler.
            auto owner = delivery.owner.lock();
            // The owner may have gone between the copy and this call; then the handler is skipped.
            if (!owner) {
                continue;
            }
            delivery.handler(notification);
        } else {
            delivery.handler(notification);
        }
    }
}

}  // namespace platform::foundation
