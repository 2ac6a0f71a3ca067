/*
 * Keeps settings as one JSON object in memory, read from its file when constructed and written
 * back in full after each change that alters it. Reads go through the forgiving readers of
 * Values.h, so a missing key or a wrong type reads as 0, false or nil, and bytes are kept as a
 * one-member object holding Base64 text. `standard` keeps one instance in a static slot and builds
 * a new one whenever the preferences path changes. The `unwritten` flag ties `setObject`, `save`
 * and `synchronize` together: while it is set, even an equal value is written and `synchronize`
 * retries the write.
 */
#include "platform/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace platform::foundation {
namespace {

using json = nlohmann::json;

// A value reads as data only when it is an object whose single member is this key holding a text,
// so a stored dictionary with more members stays a dictionary.
constexpr const char* kDataKey = "$data";
constexpr const char* kFileName = "UserDefaults.json";

std::unique_ptr<UserDefaults>& standardSlot() {
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}

bool isData(const json& value) {
    return value.is_object() && value.size() == 1 && valueForKey(value, kDataKey).is_string();
}

}  // namespace

struct UserDefaults::State {
    json values = json::object();
    // Whether the file may differ from `values`: not yet written by this process, or the last write failed.
    bool unwritten = true;
};

UserDefaults& UserDefaults::standard() {
    auto& slot = standardSlot();
    const auto file = Container::preferencesDirectory() / kFileName;
    // The path is worked out on every call; when the preferences directory has changed, the old
    // instance is destroyed and a new one loads the new file.
    if (!slot || slot->file() != file) {
        slot = std::make_unique<UserDefaults>(file);
    }
    return *slot;
}

void UserDefaults::resetStandard() {
    standardSlot().reset();
}

UserDefaults::UserDefaults(std::filesystem::path file)
    : file_(std::move(file)), state_(std::make_unique<State>()) {
    load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::load() {
    // Cleared first, so every early return below leaves an empty object rather than values from an
    // earlier load.
    state_->values = json::object();
    auto text = Files::read(file_);
    if (!text) {
        // A missing file is the normal first launch and is not logged.
        if (Files::exists(file_)) {
            logLine("UserDefaults: cannot read " + file_.string() + ", starting empty");
        }
        return;
    }
    // With no callback and exceptions off, bad text yields a discarded value instead of throwing;
    // a top-level array or scalar is refused too, since every lookup expects an object. The file
    // stays as it is until the next save replaces it.
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        logLine("UserDefaults: corrupt file " + file_.string() + ", starting empty");
        return;
    }
    state_->values = std::move(parsed);
}

bool UserDefaults::save() {
    if (auto error = Files::writeAtomically(
            file_, state_->values.dump(2, ' ', false, json::error_handler_t::replace))) {
        logLine("UserDefaults: " + error->description);
        state_->unwritten = true;
        return false;
    }
    state_->unwritten = false;
    return true;
}

json UserDefaults::objectForKey(std::string_view key) const {
    return valueForKey(state_->values, key);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    return stringValue(valueForKey(state_->values, key));
}

bool UserDefaults::boolForKey(std::string_view key) const {
    return boolValue(valueForKey(state_->values, key));
}

long long UserDefaults::integerForKey(std::string_view key) const {
    return integerValue(valueForKey(state_->values, key));
}

double UserDefaults::doubleForKey(std::string_view key) const {
    return doubleValue(valueForKey(state_->values, key));
}

float UserDefaults::floatForKey(std::string_view key) const {
    return floatValue(valueForKey(state_->values, key));
}

std::optional<std::string> UserDefaults::dataForKey(std::string_view key) const {
    const json& value = valueForKey(state_->values, key);
    if (!isData(value)) {
        return std::nullopt;
    }
    return Base64::decode(valueForKey(value, kDataKey).get_ref<const std::string&>());
}

json UserDefaults::arrayForKey(std::string_view key) const {
    return platform::foundation::arrayForKey(state_->values, key);
}

json UserDefaults::dictionaryForKey(std::string_view key) const {
    const json& value = platform::foundation::dictionaryForKey(state_->values, key);
    // A data wrapper is a JSON object too; it reads as absent here so that only dataForKey reads
    // it.
    return isData(value) ? json() : value;
}

void UserDefaults::setObject(const json& value, std::string_view key) {
    if (!isPresent(value)) {
        removeObjectForKey(key);
        return;
    }
    // Screens store the same flag on every appearance; each write costs a file sync, so a value already
    // stored as it is (same type included: 1 and 1.0 are written differently) is not written again.
    auto it = state_->values.find(key);
    if (it != state_->values.end() && it->type() == value.type() && *it == value && !state_->unwritten) {
        return;
    }
    state_->values[std::string(key)] = value;
    // The result is not needed here: a failure is logged and sets `unwritten`, so the next change
    // or `synchronize` writes again.
    save();
}

void UserDefaults::setString(std::string_view value, std::string_view key) {
    setObject(json(std::string(value)), key);
}

void UserDefaults::setBool(bool value, std::string_view key) {
    setObject(json(value), key);
}

void UserDefaults::setInteger(long long value, std::string_view key) {
    setObject(json(value), key);
}

void UserDefaults::setDouble(double value, std::string_view key) {
    setObject(json(value), key);
}

void UserDefaults::setFloat(float value, std::string_view key) {
    // Widened to double before storing: 0.1f is kept as 0.10000000149011612, which floatForKey
    // narrows back to 0.1f but doubleForKey returns as it is.
    setObject(json(static_cast<double>(value)), key);
}

void UserDefaults::setData(std::string_view bytes, std::string_view key) {
    setObject(json{{kDataKey, Base64::encode(bytes)}}, key);
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    auto it = state_->values.find(key);
    if (it == state_->values.end()) {
        return;
    }
    state_->values.erase(it);
    save();
}

bool UserDefaults::synchronize() {
    // When the file is current, nothing is written and the answer is true; otherwise the answer is
    // whatever save returns.
    return !state_->unwritten || save();
}

}  // namespace platform::foundation
