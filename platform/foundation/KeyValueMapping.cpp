/*
 * Out-of-line JSON helpers for the key-value mapping header, so the header only needs json_fwd.
 * Readers forward tree values to the shared `Values` functions, and give the same answers through
 * a `JsonView` whichever parser made the reply. Writers go through `slot`, which turns a
 * non-object target into an empty object first, so a record can be written into a null `json`.
 */
#include "platform/foundation/KeyValueMapping.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace platform::foundation::keyvalue {

using json = nlohmann::json;

const json& valueForKey(const json& dict, std::string_view key) {
    return platform::foundation::valueForKey(dict, key);
}

bool isPresent(const json& value) {
    return platform::foundation::isPresent(value);
}

bool isDictionary(const json& value) {
    return value.is_object();
}

bool isArray(const json& value) {
    return value.is_array();
}

std::size_t arraySize(const json& value) {
    return value.is_array() ? value.size() : 0;
}

const json& element(const json& array, std::size_t index) {
    return valueAtIndex(array, index);
}

std::optional<std::string> text(const json& value) {
    return stringValue(value);
}

std::optional<long long> integer(const json& value) {
    // Only numbers, texts and booleans are converted. Null, dictionaries and lists give nullopt,
    // so the mapped member keeps its current value.
    if (value.is_number() || value.is_string() || value.is_boolean()) {
        return integerValue(value);
    }
    return std::nullopt;
}

std::optional<double> number(const json& value) {
    if (value.is_number() || value.is_string() || value.is_boolean()) {
        return doubleValue(value);
    }
    return std::nullopt;
}

std::optional<bool> boolean(const json& value) {
    if (value.is_number() || value.is_string() || value.is_boolean()) {
        return boolValue(value);
    }
    return std::nullopt;
}

void assign(json& target, const json& value) {
    target = value;
}

std::optional<std::string> text(JsonView value) {
    return stringValue(value);
}

std::optional<long long> integer(JsonView value) {
    // The kind checks match the tree overload, so a reply converts the same way whichever parser
    // made it.
    if (value.isNumber() || value.kind() == JsonView::Kind::Text || value.kind() == JsonView::Kind::Boolean) {
        return integerValue(value);
    }
    return std::nullopt;
}

std::optional<double> number(JsonView value) {
    if (value.isNumber() || value.kind() == JsonView::Kind::Text || value.kind() == JsonView::Kind::Boolean) {
        return doubleValue(value);
    }
    return std::nullopt;
}

std::optional<bool> boolean(JsonView value) {
    if (value.isNumber() || value.kind() == JsonView::Kind::Text || value.kind() == JsonView::Kind::Boolean) {
        return boolValue(value);
    }
    return std::nullopt;
}

void assign(json& target, JsonView value) {
    // A view over a tree is copied as it stands. A view over the faster parser's document is
    // rebuilt by `toJson`, which gives nlohmann's parse of the same bytes.
    if (const json* tree = value.tree()) {
        target = *tree;
        return;
    }
    target = value.toJson();
}

namespace {
// A non-object target such as a number or a list is replaced by an empty object before indexing,
// because nlohmann's `operator[]` with a string throws on those types. An existing key is reused,
// so a later put replaces the earlier value.
json& slot(json& dict, const std::string& key) {
    if (!dict.is_object()) {
        dict = json::object();
    }
    return dict[key];
}
}  // namespace

void putText(json& dict, const std::string& key, const std::string& value) {
    slot(dict, key) = value;
}

void putInteger(json& dict, const std::string& key, long long value) {
    slot(dict, key) = value;
}

void putNumber(json& dict, const std::string& key, double value) {
    slot(dict, key) = value;
}

void putBool(json& dict, const std::string& key, bool value) {
    slot(dict, key) = value;
}

void putValue(json& dict, const std::string& key, const json& value) {
    slot(dict, key) = value;
}

void putTexts(json& dict, const std::string& key, const std::vector<std::string>& values) {
    slot(dict, key) = values;
}

void putDictionary(json& dict, const std::string& key, const std::function<void(json&)>& fill) {
    json& child = slot(dict, key);
    // The child is reset to an empty object even if the key already held something, so `fill`
    // starts from nothing.
    child = json::object();
    fill(child);
}

void putList(json& dict, const std::string& key,
             const std::function<void(const std::function<void(const std::function<void(json&)>&)>&)>& fill) {
    json& list = slot(dict, key);
    list = json::array();
    // `fill` receives an appender. Each call builds a fresh object, lets the caller fill it, then
    // appends it, so the list holds dictionaries in the order they were appended.
    fill([&list](const std::function<void(json&)>& fillElement) {
        json element = json::object();
        fillElement(element);
        list.push_back(std::move(element));
    });
}

}  // namespace platform::foundation::keyvalue
