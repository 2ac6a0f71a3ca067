#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Archivable.h"

namespace platform::foundation {

/// Reads the entries of a document written by `KeyedArchiver`. Opening a missing, unreadable, corrupt or
/// newer-version archive gives nil (and, except for a missing file, a log line); reading a missing key
/// or a key of another kind gives nil, 0 or NO. Nothing throws.
class KeyedUnarchiver {
  public:
    /// The largest archive file read. The app's archives hold a place or a short list; a larger file is
    /// damage, and parsing it would hold launch for minutes and take memory many times its size, so it is
    /// refused unread (and logged once per file).
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    static std::optional<KeyedUnarchiver> fromData(std::string_view data);
    static std::optional<KeyedUnarchiver> fromFile(const std::filesystem::path& file);

    KeyedUnarchiver(const KeyedUnarchiver& other);
    KeyedUnarchiver& operator=(const KeyedUnarchiver& other);
    KeyedUnarchiver(KeyedUnarchiver&&) noexcept;
    KeyedUnarchiver& operator=(KeyedUnarchiver&&) noexcept;
    ~KeyedUnarchiver();

    bool containsValueForKey(std::string_view key) const;
    /// The value of a "json", "string" or number entry as JSON; absent for anything else.
    nlohmann::json decodeObject(std::string_view key) const;
    std::optional<std::string> decodeString(std::string_view key) const;
    float decodeFloat(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    long long decodeInteger(std::string_view key) const;
    bool decodeBool(std::string_view key) const;

    /// The nested archivable under `key` when it was archived as class T; nil otherwise.
    template <typename T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) const {
        auto object = std::make_shared<T>();
        if (!decodeInto(*object, key)) {
            return nullptr;
        }
        return object;
    }
    /// The list under `key`, keeping only the elements archived as class T; nil when there is no list.
    template <typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfClass(std::string_view key) const {
        const std::size_t count = arrayCount(key);
        if (count == npos) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<T>> out;
        for (std::size_t i = 0; i < count; ++i) {
            auto object = std::make_shared<T>();
            if (decodeElementInto(*object, key, i)) {
                out.push_back(std::move(object));
            }
        }
        return out;
    }

    /// Reads the root of the archive in `file` as class T; nil when the file is missing or corrupt.
    template <typename T>
    static std::shared_ptr<T> unarchiveObjectOfClassWithFile(const std::filesystem::path& file) {
        auto archive = fromFile(file);
        return archive ? archive->template decodeObjectOfClass<T>("root") : nullptr;
    }
    template <typename T>
    static std::shared_ptr<T> unarchiveObjectOfClassWithData(std::string_view data) {
        auto archive = fromData(data);
        return archive ? archive->template decodeObjectOfClass<T>("root") : nullptr;
    }
    /// Reads a root archived as a JSON value; absent when the file is missing or corrupt.
    static nlohmann::json unarchiveObjectWithFile(const std::filesystem::path& file);

  private:
    struct State;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    explicit KeyedUnarchiver(std::unique_ptr<State> state);
    bool decodeInto(Archivable& object, std::string_view key) const;
    std::size_t arrayCount(std::string_view key) const;
    bool decodeElementInto(Archivable& object, std::string_view key, std::size_t index) const;

    std::unique_ptr<State> state_;
};

}  // namespace platform::foundation
