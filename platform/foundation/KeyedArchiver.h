#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Archivable.h"

namespace platform::foundation {

/// Writes typed entries by key into a versioned JSON document, the counterpart of `KeyedUnarchiver`.
///
///     {"format": "vomo-keyed-archive", "version": 1, "entries": {"root": {"object": {...}}}}
///
/// Each entry records its kind: {"string": ...}, {"float": ...} (a single-precision value, widened
/// exactly), {"double": ...}, {"integer": ...}, {"bool": ...}, {"json": any value}, {"object": {"class":
/// name, "entries": {...}}} for a nested archivable, and {"array": [entry...]} for a list of them. The
/// root object of an archive sits under the key "root".
class KeyedArchiver {
  public:
    static constexpr int kVersion = 1;

    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    /// Any JSON value (texts, numbers, lists of texts, dictionaries); null encodes nothing, as nil does.
    void encodeObject(const nlohmann::json& value, std::string_view key);
    /// A text; nil encodes nothing.
    void encodeString(const std::optional<std::string>& value, std::string_view key);
    void encodeFloat(float value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeInteger(long long value, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    /// A nested archivable with its class name; a null pointer encodes nothing.
    void encodeArchivable(const Archivable* value, std::string_view key);
    /// A list of archivables, in order; null elements are skipped.
    void encodeArchivableArray(const std::vector<const Archivable*>& values, std::string_view key);
    template <typename Range>
    void encodeArchivables(const Range& values, std::string_view key) {
        std::vector<const Archivable*> list;
        for (const auto& value : values) {
            list.push_back(value ? &*value : nullptr);
        }
        encodeArchivableArray(list, key);
    }

    /// The document's text.
    std::string encodedData() const;
    /// Writes the document atomically; false (and a log line) when it cannot be written.
    bool writeToFile(const std::filesystem::path& file) const;

    /// The bytes of an archive whose root is `root`.
    static std::string archivedDataWithRootObject(const Archivable& root);
    static std::string archivedDataWithRootObject(const nlohmann::json& root);
    /// Archives `root` to `file` atomically; false when the file cannot be written.
    static bool archiveRootObject(const Archivable& root, const std::filesystem::path& file);
    static bool archiveRootObject(const nlohmann::json& root, const std::filesystem::path& file);
    template <typename Range>
    static bool archiveRootObjects(const Range& roots, const std::filesystem::path& file) {
        KeyedArchiver archiver;
        archiver.encodeArchivables(roots, "root");
        return archiver.writeToFile(file);
    }

  private:
    friend class KeyedUnarchiver;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::foundation
