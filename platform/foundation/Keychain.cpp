/*
 * Stores passwords by service and account in a JSON file inside the library directory's Keychains
 * folder. No state is kept between calls: each call reloads the whole item list from disk and
 * works on it in memory, and the calls that change it rewrite the file atomically. The file holds
 * a version and an `items` list of service/account/password dictionaries. A missing, unreadable or
 * corrupt file reads as no items, so the next write starts a fresh file.
 */
#include "platform/foundation/Keychain.h"

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"

namespace platform::foundation {
namespace {

using json = nlohmann::json;

std::filesystem::path folder() {
    return Container::libraryDirectory() / "Keychains";
}

std::filesystem::path file() {
    return folder() / "keychain.json";
}

/// The list of items; empty when the file is missing or corrupt.
json loadItems() {
    auto text = Files::read(file());
    // A missing file is an ordinary empty keychain and is not logged. Only a file that exists but
    // cannot be read is logged.
    if (!text) {
        if (Files::exists(file())) {
            logLine("Keychain: cannot read " + file().string());
        }
        return json::array();
    }
    // Parsing with exceptions turned off means malformed text does not throw. The `items` check
    // below decides whether anything usable was found.
    json document = json::parse(*text, nullptr, false);
    const json& items = arrayForKey(document, "items");
    if (!items.is_array()) {
        logLine("Keychain: corrupt file " + file().string() + ", starting empty");
        return json::array();
    }
    return items;
}

bool saveItems(const json& items) {
    if (auto error = Files::createDirectory(folder())) {
        logLine("Keychain: " + error->description);
        return false;
    }
    ::chmod(folder().c_str(), 0700);
    const json document{{"version", 1}, {"items", items}};
    if (auto error = Files::writeAtomically(
            file(), document.dump(2, ' ', false, json::error_handler_t::replace), 0600)) {
        logLine("Keychain: " + error->description);
        return false;
    }
    return true;
}

bool matches(const json& item, std::string_view service, std::string_view account) {
    return textEquals(valueForKey(item, "service"), service) &&
           textEquals(valueForKey(item, "account"), account);
}

}  // namespace

std::optional<std::string> Keychain::passwordForService(std::string_view service, std::string_view account) {
    const json items = loadItems();
    // The first item matching both service and account wins. If its password is not a text, the
    // search goes on to later items.
    for (const auto& item : items) {
        if (matches(item, service, account)) {
            const json& password = valueForKey(item, "password");
            if (password.is_string()) {
                return password.get<std::string>();
            }
        }
    }
    return std::nullopt;
}

bool Keychain::setPassword(std::string_view password, std::string_view service, std::string_view account) {
    json items = loadItems();
    bool updated = false;
    // Only the first matching item is updated. When none matches, a new item is appended.
    for (auto& item : items) {
        if (matches(item, service, account)) {
            item["password"] = std::string(password);
            updated = true;
            break;
        }
    }
    if (!updated) {
        items.push_back(json{{"service", std::string(service)},
                             {"account", std::string(account)},
                             {"password", std::string(password)}});
    }
    return saveItems(items);
}

bool Keychain::deletePassword(std::string_view service, std::string_view account) {
    json items = loadItems();
    const auto before = items.size();
    json kept = json::array();
    for (const auto& item : items) {
        if (!matches(item, service, account)) {
            kept.push_back(item);
        }
    }
    // Every matching item, duplicates included, is dropped. If nothing was removed, the call
    // returns false without rewriting the file.
    if (kept.size() == before) {
        return false;
    }
    return saveItems(kept);
}

}  // namespace platform::foundation
