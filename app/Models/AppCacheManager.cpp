/*
 * Keeps cache files in the "AppCache" folder under the caches directory and decides once per
 * folder whether to empty it. Each public operation calls ensureInitialized first. That call
 * creates the folder and wipes it when the "CACHE_VERSION" default reads 0 or is lower than the
 * numeric value of the bundle build string, then stores the current value. Raw data goes through
 * Files, while location models and the search-history list go through keyed archives, each in its
 * own named file. The only shared state is the remembered folder, which resetClassInitialization
 * clears.
 */
#include "app/Models/AppCacheManager.h"

#include <nlohmann/json.hpp>

#include "app/Models/LocationModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"

namespace vomo {
namespace {

namespace fs = std::filesystem;
using platform::foundation::Files;
using platform::foundation::logLine;

constexpr const char* kCacheVersionKey = "CACHE_VERSION";

// The folder the wipe decision was last taken for. One per process in the app; tests that point the data
// folder elsewhere get the decision again for the new folder.
std::optional<fs::path>& initializedFolder() {
    // A function-local static, created on first use; it stays empty until the first
    // ensureInitialized call.
    static std::optional<fs::path> folder;
    return folder;
}

fs::path folderPath() {
    return platform::foundation::Container::cachesDirectory() / "AppCache";
}

// A name that stays inside the folder: one path component, not "." or "..".
bool isPlainFileName(std::string_view name) {
    // Rejects anything that could name another place. For example, "a/b" and ".." fail, but "..x"
    // passes because it is a single component.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void removeAll(const fs::path& folder) {
    // Failures are logged per entry and the loop goes on, so one locked file does not stop the
    // rest from being removed.
    for (const auto& entry : Files::contentsOfDirectory(folder)) {
        if (auto error = Files::removeItem(folder / entry)) {
            logLine("Unable to delete file: " + error->description);
        }
    }
}

void removeFirstNamed(std::string_view fileName, const char* failureText) {
    // Uses cacheDirectory rather than folderPath so the wipe decision is taken before the folder
    // is listed.
    const fs::path folder = AppCacheManager::cacheDirectory();
    for (const auto& entry : Files::contentsOfDirectory(folder)) {
        if (entry == fileName) {
            if (auto error = Files::removeItem(folder / entry)) {
                logLine(failureText + error->description);
            }
            // Stops at the first match even if its removal failed.
            return;
        }
    }
}

void ensureInitialized() {
    const fs::path folder = folderPath();
    // The decision runs once per folder. If a test points the caches directory elsewhere, the new
    // path differs and the decision runs again.
    if (initializedFolder() == folder) {
        return;
    }
    // The folder is recorded before the wipe, so a nested call during initialization returns at
    // once instead of recursing.
    initializedFolder() = folder;
    Files::createDirectory(folder);

    auto& defaults = platform::foundation::UserDefaults::standard();
    const double stored = defaults.doubleForKey(kCacheVersionKey);
    const double current = platform::foundation::doubleValue(AppCacheManager::getAppVersion());
    // For example, stored 41 with build "42" wipes and stores 42. After a downgrade (stored 42,
    // build "40") the files are kept.
    if (stored == 0 || stored < current) {
        removeAll(folder);
        defaults.setDouble(current, kCacheVersionKey);
        defaults.synchronize();
    }
}

void archiveLocation(const LocationModel& model, const char* fileName) {
    ensureInitialized();
    platform::foundation::KeyedArchiver::archiveRootObject(model, folderPath() / fileName);
}

std::shared_ptr<LocationModel> unarchiveLocation(const char* fileName) {
    ensureInitialized();
    return platform::foundation::KeyedUnarchiver::unarchiveObjectOfClassWithFile<LocationModel>(folderPath() /
                                                                                                fileName);
}

}  // namespace

fs::path AppCacheManager::cacheDirectory() {
    ensureInitialized();
    return folderPath();
}

std::string AppCacheManager::getAppVersion() {
    std::string build = platform::foundation::Bundle::objectForInfoDictionaryKey("CFBundleVersion");
    logLine("AppCacheManager->getAppVersion->getAppVersion :" + build);
    return build;
}

void AppCacheManager::clearCache() {
    ensureInitialized();
    removeAll(folderPath());
}

void AppCacheManager::cacheData(std::string_view data, std::string_view fileName) {
    ensureInitialized();
    // A rejected name returns silently, but only after initialization has run.
    if (!isPlainFileName(fileName)) {
        return;
    }
    Files::writeAtomically(folderPath() / fileName, data);
}

std::optional<std::string> AppCacheManager::dataForFile(std::string_view fileName) {
    ensureInitialized();
    if (!isPlainFileName(fileName)) {
        return std::nullopt;
    }
    return Files::read(folderPath() / fileName);
}

void AppCacheManager::cacheUserLocationModelTofile(const LocationModel& model) {
    archiveLocation(model, kUserLocationFile);
}

std::shared_ptr<LocationModel> AppCacheManager::getUserLocationModelFromCache() {
    return unarchiveLocation(kUserLocationFile);
}

void AppCacheManager::cacheUserLocationModelTofile3(const LocationModel& model) {
    archiveLocation(model, kUserLocationFile3);
}

std::shared_ptr<LocationModel> AppCacheManager::getUserLocationModelFromCache3() {
    return unarchiveLocation(kUserLocationFile3);
}

void AppCacheManager::cacheGoodsSearchHistoryTofile(const std::vector<std::string>& words) {
    ensureInitialized();
    platform::foundation::KeyedArchiver::archiveRootObject(nlohmann::json(words),
                                                           folderPath() / kGoodsSearchHistoryFile);
}

std::optional<std::vector<std::string>> AppCacheManager::getGoodsSearchHistory() {
    ensureInitialized();
    const nlohmann::json root = platform::foundation::KeyedUnarchiver::unarchiveObjectWithFile(
        folderPath() / kGoodsSearchHistoryFile);
    // Anything but an array, as a missing or unreadable archive yields here, reads as no history.
    if (!root.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (const auto& word : root) {
        // Non-string elements are skipped, so ["a", 3, "b"] gives {"a", "b"}.
        if (word.is_string()) {
            words.push_back(word.get<std::string>());
        }
    }
    return words;
}

void AppCacheManager::clearGoodsSearchHistory(std::string_view fileName) {
    removeFirstNamed(fileName, "Unable to delete GoodsSearchHistory file: ");
}

void AppCacheManager::clearUserLocaiton(std::string_view fileName) {
    removeFirstNamed(fileName, "Unable to delete user location file: ");
}

void AppCacheManager::resetClassInitialization() {
    // The next operation then recreates the folder and runs the version check again.
    initializedFolder().reset();
}

}  // namespace vomo
