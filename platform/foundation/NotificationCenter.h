#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace platform::foundation {

/// One posted notification, valid only during delivery: its name, the object it was posted with
/// (nullptr for none) and its user info (a dictionary, or absent when none was given).
class Notification {
  public:
    Notification(std::string_view name, const void* object, const nlohmann::json& userInfo)
        : name_(name), object_(object), userInfo_(userInfo) {}

    std::string_view name() const { return name_; }
    const void* object() const { return object_; }
    const nlohmann::json& userInfo() const { return userInfo_; }

  private:
    std::string_view name_;
    const void* object_;
    const nlohmann::json& userInfo_;
};

/// Process-wide notifications, delivered synchronously on the posting (main) thread to every matching
/// observer in the order they were added.
///
/// An observer is removed when its `Token` is destroyed or `remove`d (a screen keeps its tokens as
/// members, so its observers go with it), or, when added with an owner, once that owner is gone. Nothing
/// is delivered to a removed observer, not even by a post that is already under way. Tokens may outlive
/// the centre.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    /// Owns one observer's registration; move-only.
    class Token {
      public:
        Token() = default;
        ~Token();
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        /// Stops delivery now; later calls do nothing.
        void remove();
        bool isActive() const;

      private:
        friend class NotificationCenter;
        struct Registry;
        Token(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// The process's centre.
    static NotificationCenter& defaultCenter();

    /// Delivers posts named `name` to `handler` until the token goes. A non-null `object` only receives
    /// posts made with that same object.
    [[nodiscard]] Token addObserver(std::string_view name, const void* object, Handler handler);
    /// Delivers posts named `name` to `handler` while `owner` lives; the observer then removes itself.
    void addObserver(std::weak_ptr<const void> owner, std::string_view name, const void* object,
                     Handler handler);
    /// Removes every observer added with `owner`, or only those for `name` when a name is given.
    void removeObserver(const void* owner, std::string_view name = {});

    void post(std::string_view name, const void* object = nullptr);
    /// Posts with a user-info dictionary.
    void post(std::string_view name, const void* object, const nlohmann::json& userInfo);

  private:
    std::shared_ptr<Token::Registry> registry_;
};

}  // namespace platform::foundation
