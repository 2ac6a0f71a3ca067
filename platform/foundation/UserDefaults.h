#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

/// Typed user settings kept in one JSON file, `Library/Preferences/UserDefaults.json` for the standard
/// domain. Every change is written through at once, atomically, so nothing set is lost if the app stops;
/// storing a value equal to the stored one writes nothing. `synchronize` writes what a failed write left
/// unwritten (or the whole file, once per process) and reports success. A missing file reads as empty; an
/// unreadable or corrupt one also reads as empty and is logged (the next write replaces it).
///
/// Values keep their JSON types; data (bytes in a std::string) is stored as Base64 in a
/// {"$data": ...} object. Readings are forgiving like the platform's: `boolForKey` and `integerForKey`
/// read texts and numbers alike, an absent value reads as NO, 0 or nil.
class UserDefaults {
  public:
    /// The standard domain under the current container. A test that changes VOMO_HOME gets defaults of the
    /// new folder on its next call; a reference kept across such a change (or `resetStandard`) dangles.
    static UserDefaults& standard();
    /// Forgets the in-memory standard defaults, so the next `standard()` reads the file again, as a
    /// relaunched app would.
    static void resetStandard();

    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    /// The stored value (a copy), absent when there is none.
    nlohmann::json objectForKey(std::string_view key) const;
    /// Texts as they are, numbers as their "%@" text; nil for anything else.
    std::optional<std::string> stringForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    long long integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    /// Bytes stored by `setData`; nil for a value of another type.
    std::optional<std::string> dataForKey(std::string_view key) const;
    /// The array or dictionary stored under `key`; absent for a value of another type.
    nlohmann::json arrayForKey(std::string_view key) const;
    nlohmann::json dictionaryForKey(std::string_view key) const;

    /// Stores any JSON value; storing null removes the key, as setting nil does.
    void setObject(const nlohmann::json& value, std::string_view key);
    void setString(std::string_view value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setInteger(long long value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setFloat(float value, std::string_view key);
    void setData(std::string_view bytes, std::string_view key);
    void removeObjectForKey(std::string_view key);

    /// Writes the file now unless it already holds every value; false when it cannot be written (the values
    /// stay in memory).
    bool synchronize();

  private:
    struct State;
    void load();
    bool save();

    std::filesystem::path file_;
    std::unique_ptr<State> state_;
};

}  // namespace platform::foundation
