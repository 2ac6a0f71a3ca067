/*
 * Parses an archive document, checks its format name, version and entries object, and keeps only
 * the entries in State. Each decode call looks up one entry through entryOf and returns its value
 * only when the recorded kind and the JSON type fit the type asked for; otherwise it returns null,
 * nil, 0 or false. A nested object or list element gets a fresh unarchiver over a copy of its own
 * entries, handed to initWithCoder, but only when its stored class name matches the object's.
 * fromFile adds a size limit before reading and logs an oversized file once per absolute path for
 * the life of the process.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace platform::foundation {
namespace {

using json = nlohmann::json;

/// The kind and value of a well-formed entry ({"kind": value}); kind empty otherwise.
std::pair<std::string, const json*> entryOf(const json& entries, std::string_view key) {
    const json& entry = valueForKey(entries, key);
    // An entry needs exactly one member, its kind: a bare "a" or {"string": "a", "integer": 1}
    // reads as missing, with an empty kind and a null pointer. Callers compare the kind before
    // dereferencing the pointer.
    if (!entry.is_object() || entry.size() != 1) {
        return {{}, nullptr};
    }
    // The member's key is the kind and its value the payload; the pointer points into the State's
    // entries, so it stays valid while the unarchiver lives.
    return {entry.begin().key(), &entry.begin().value()};
}

/// The entries of an archived object of class `className`, or nullptr.
const json* objectEntries(const json& object, const std::string& className) {
    // A missing or different class name gives nullptr, so an archive of one class never fills an
    // object of another.
    if (!textEquals(valueForKey(object, "class"), className)) {
        return nullptr;
    }
    const json& entries = valueForKey(object, "entries");
    return entries.is_object() ? &entries : nullptr;
}

}  // namespace

struct KeyedUnarchiver::State {
    json entries;
};

KeyedUnarchiver::KeyedUnarchiver(std::unique_ptr<State> state) : state_(std::move(state)) {}

// A copy gets its own State holding a deep copy of the entries.
KeyedUnarchiver::KeyedUnarchiver(const KeyedUnarchiver& other)
    : state_(std::make_unique<State>(*other.state_)) {}

KeyedUnarchiver& KeyedUnarchiver::operator=(const KeyedUnarchiver& other) {
    if (this != &other) {
        state_ = std::make_unique<State>(*other.state_);
    }
    return *this;
}

// A moved-from unarchiver has no State, so only assignment or destruction may follow.
KeyedUnarchiver::KeyedUnarchiver(KeyedUnarchiver&&) noexcept = default;
KeyedUnarchiver& KeyedUnarchiver::operator=(KeyedUnarchiver&&) noexcept = default;
KeyedUnarchiver::~KeyedUnarchiver() = default;

std::optional<KeyedUnarchiver> KeyedUnarchiver::fromData(std::string_view data) {
    // With exceptions off, malformed text such as an empty string yields a discarded value, which
    // is rejected here.
    json document = json::parse(data, nullptr, false);
    if (document.is_discarded() || !textEquals(valueForKey(document, "format"), "vomo-keyed-archive")) {
        logLine("KeyedUnarchiver: not an archive");
        return std::nullopt;
    }
    const json& version = valueForKey(document, "version");
    // The version must be an integer from 1 to kVersion: 0, 1.5 or a newer 2 are all refused.
    if (!version.is_number_integer() || integerValue(version) < 1 ||
        integerValue(version) > KeyedArchiver::kVersion) {
        logLine("KeyedUnarchiver: unsupported archive version " + description(version));
        return std::nullopt;
    }
    // Taken by reference so the entries can be moved into the State rather than copied.
    json& entries = document["entries"];
    if (!entries.is_object()) {
        logLine("KeyedUnarchiver: archive without entries");
        return std::nullopt;
    }
    auto state = std::make_unique<State>();
    state->entries = std::move(entries);
    return KeyedUnarchiver(std::move(state));
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::fromFile(const std::filesystem::path& file) {
    std::error_code ec;
    // When file_size fails, as for a missing file, the limit is skipped and Files::read decides. A
    // 2 MiB file is over 1048576 bytes and is refused unread.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
        static std::mutex mutex;
        // Paths already reported, shared by all callers and guarded by the mutex; the set only
        // grows.
        static std::set<std::string> told;
        std::lock_guard lock(mutex);
        // insert reports true only the first time a path is seen, so repeated attempts on the same
        // oversized file log once.
        if (told.insert(std::filesystem::absolute(file, ec).string()).second) {
            logLine("KeyedUnarchiver: ignoring " + file.string() + ": " + std::to_string(size) +
                    " bytes, more than an archive holds");
        }
        return std::nullopt;
    }
    auto data = Files::read(file);
    if (!data) {
        // A missing file is not logged; only one that exists but cannot be read is.
        if (Files::exists(file)) {
            logLine("KeyedUnarchiver: cannot read " + file.string());
        }
        return std::nullopt;
    }
    auto archive = fromData(*data);
    if (!archive) {
        // fromData has already logged the reason; this line adds which file it was.
        logLine("KeyedUnarchiver: ignoring " + file.string());
    }
    return archive;
}

json KeyedUnarchiver::unarchiveObjectWithFile(const std::filesystem::path& file) {
    auto archive = fromFile(file);
    // Without an archive, the result is a null JSON value.
    return archive ? archive->decodeObject("root") : json();
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const {
    // Any well-formed entry counts, whatever its kind, including "object" and "array".
    return !entryOf(state_->entries, key).first.empty();
}

json KeyedUnarchiver::decodeObject(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    // An "object" or "array" entry gives null here, and so does a kind whose payload has the wrong
    // JSON type, such as {"bool": 1}.
    if (kind == "json" || (kind == "string" && value->is_string()) ||
        ((kind == "float" || kind == "double" || kind == "integer") && value->is_number()) ||
        (kind == "bool" && value->is_boolean())) {
        return *value;
    }
    return json();
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    // A "json" entry holding text also reads as a string.
    if ((kind == "string" || kind == "json") && value->is_string()) {
        return value->get<std::string>();
    }
    return std::nullopt;
}

float KeyedUnarchiver::decodeFloat(std::string_view key) const {
    return static_cast<float>(decodeDouble(key));
}

double KeyedUnarchiver::decodeDouble(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    // "bool" entries are not accepted and read as 0, as does a missing key.
    if ((kind == "float" || kind == "double" || kind == "integer" || kind == "json") && value->is_number()) {
        return value->get<double>();
    }
    return 0;
}

long long KeyedUnarchiver::decodeInteger(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    // Booleans are accepted as well, converted through integerValue along with every number kind.
    if ((kind == "float" || kind == "double" || kind == "integer" || kind == "json" || kind == "bool") &&
        (value->is_number() || value->is_boolean())) {
        return integerValue(*value);
    }
    return 0;
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    // "float" and "double" entries are not accepted here; a "double" entry gives false, while an
    // "integer" one goes through boolValue.
    if ((kind == "bool" || kind == "integer" || kind == "json") &&
        (value->is_boolean() || value->is_number())) {
        return boolValue(*value);
    }
    return false;
}

bool KeyedUnarchiver::decodeInto(Archivable& object, std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    if (kind != "object") {
        return false;
    }
    const json* entries = objectEntries(*value, object.archiveClassName());
    if (entries == nullptr) {
        return false;
    }
    auto state = std::make_unique<State>();
    // The child owns a copy of the nested entries, because the temporary unarchiver passed to
    // initWithCoder ends with this call.
    state->entries = *entries;
    object.initWithCoder(KeyedUnarchiver(std::move(state)));
    // True once initWithCoder has run, whatever the object made of the entries.
    return true;
}

std::size_t KeyedUnarchiver::arrayCount(std::string_view key) const {
    auto [kind, value] = entryOf(state_->entries, key);
    if (kind != "array" || !value->is_array()) {
        // npos means "no list", distinct from a count of 0, so decodeArrayOfClass can tell nil
        // from an empty list.
        return npos;
    }
    return value->size();
}

bool KeyedUnarchiver::decodeElementInto(Archivable& object, std::string_view key, std::size_t index) const {
    auto [kind, value] = entryOf(state_->entries, key);
    if (kind != "array") {
        return false;
    }
    // Elements have the {"object": {...}} form that encodeArchivableArray writes; one that does
    // not fit, or that names another class, returns false, and decodeArrayOfClass skips it.
    const json& element = valueForKey(valueAtIndex(*value, index), "object");
    const json* entries = objectEntries(element, object.archiveClassName());
    if (entries == nullptr) {
        return false;
    }
    auto state = std::make_unique<State>();
    state->entries = *entries;
    object.initWithCoder(KeyedUnarchiver(std::move(state)));
    return true;
}

}  // namespace platform::foundation
