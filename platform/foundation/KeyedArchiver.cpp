/*
 * Builds the archive document in memory: each encode call stores one typed entry in the State's
 * JSON object, and encodedData wraps those entries with the format name and version only when
 * asked. A nested archivable is encoded by a fresh child archiver, and its entries are then moved
 * into a {"class", "entries"} object, so nesting recurses through encodeWithCoder. The static
 * helpers make a one-shot archiver, put the root under "root", and either return the text or write
 * it through Files::writeAtomically.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace platform::foundation {
namespace {

using json = nlohmann::json;

}  // namespace

struct KeyedArchiver::State {
    json entries = json::object();

    void put(std::string_view key, std::string_view kind, json value) {
        // Assigning replaces any earlier entry for the key, so the last encode under a key wins:
        // encodeInteger(1, "n") then encodeString("a", "n") leaves {"n": {"string": "a"}}.
        entries[std::string(key)] = json{{std::string(kind), std::move(value)}};
    }

    static json encodedObject(const Archivable& value) {
        KeyedArchiver child;
        value.encodeWithCoder(child);
        // The child is local, so its entries are moved out, not copied; the class name stored here
        // is what the unarchiver later matches against the class asked for.
        return json{{"class", value.archiveClassName()}, {"entries", std::move(child.state_->entries)}};
    }
};

KeyedArchiver::KeyedArchiver() : state_(std::make_unique<State>()) {}

KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::encodeObject(const json& value, std::string_view key) {
    // When isPresent rejects the value, no entry is written, and an earlier entry under the same
    // key stays as it was.
    if (isPresent(value)) {
        state_->put(key, "json", value);
    }
}

void KeyedArchiver::encodeString(const std::optional<std::string>& value, std::string_view key) {
    if (value) {
        state_->put(key, "string", *value);
    }
}

void KeyedArchiver::encodeFloat(float value, std::string_view key) {
    // Every float converts exactly to double, so the stored number reads back as the same float.
    state_->put(key, "float", static_cast<double>(value));
}

void KeyedArchiver::encodeDouble(double value, std::string_view key) {
    state_->put(key, "double", value);
}

void KeyedArchiver::encodeInteger(long long value, std::string_view key) {
    state_->put(key, "integer", value);
}

void KeyedArchiver::encodeBool(bool value, std::string_view key) {
    state_->put(key, "bool", value);
}

void KeyedArchiver::encodeArchivable(const Archivable* value, std::string_view key) {
    if (value != nullptr) {
        state_->put(key, "object", State::encodedObject(*value));
    }
}

void KeyedArchiver::encodeArchivableArray(const std::vector<const Archivable*>& values,
                                          std::string_view key) {
    // An empty or all-null input still writes an entry with an empty list, so the unarchiver finds
    // a list of zero elements rather than no list.
    json list = json::array();
    for (const Archivable* value : values) {
        if (value != nullptr) {
            // Null elements are dropped, so indices shift: [a, null, b] archives as two elements,
            // with b at index 1.
            list.push_back(json{{"object", State::encodedObject(*value)}});
        }
    }
    state_->put(key, "array", std::move(list));
}

std::string KeyedArchiver::encodedData() const {
    const json document{
        {"format", "vomo-keyed-archive"}, {"version", kVersion}, {"entries", state_->entries}};
    // Compact output; invalid UTF-8 in a string is replaced instead of making dump throw.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool KeyedArchiver::writeToFile(const std::filesystem::path& file) const {
    // A returned error is logged with its description and reported as false.
    if (auto error = Files::writeAtomically(file, encodedData())) {
        logLine("KeyedArchiver: " + error->description);
        return false;
    }
    return true;
}

std::string KeyedArchiver::archivedDataWithRootObject(const Archivable& root) {
    KeyedArchiver archiver;
    // The root pointer is never null, so the "root" entry is always written.
    archiver.encodeArchivable(&root, "root");
    return archiver.encodedData();
}

std::string KeyedArchiver::archivedDataWithRootObject(const json& root) {
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    return archiver.encodedData();
}

bool KeyedArchiver::archiveRootObject(const Archivable& root, const std::filesystem::path& file) {
    KeyedArchiver archiver;
    archiver.encodeArchivable(&root, "root");
    return archiver.writeToFile(file);
}

bool KeyedArchiver::archiveRootObject(const json& root, const std::filesystem::path& file) {
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    return archiver.writeToFile(file);
}

}  // namespace platform::foundation
