#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vomo {

class LocationModel;

/// Keeps what must survive a restart but may be lost at any time, each as a keyed archive of its own in the
/// "AppCache" folder under the caches folder: the current delivery location
/// ("UserLastLocationModel.archive"), the place last found by locating or place search
/// ("UserLastLocationModel3.archive") and the goods search history ("GoodsSearchHistory.archive"). Nothing is
/// held in memory between calls.
///
/// Just before the first operation the folder is created and, when the build number is higher than the one
/// stored under the user default "CACHE_VERSION" (or none is stored), emptied, so an archive written by an
/// older build is never read by a newer one. A missing or unreadable archive reads as nothing stored; failed
/// writes are ignored and failed removals logged. Class operations only, on the main thread.
class AppCacheManager {
  public:
    AppCacheManager() = delete;

    static constexpr const char* kUserLocationFile = "UserLastLocationModel.archive";
    static constexpr const char* kUserLocationFile3 = "UserLastLocationModel3.archive";
    static constexpr const char* kGoodsSearchHistoryFile = "GoodsSearchHistory.archive";

    static std::filesystem::path cacheDirectory();
    /// The bundle's build string ("CFBundleVersion"), logged.
    static std::string getAppVersion();

    /// Removes every entry of the folder, logging and skipping those that cannot be removed.
    static void clearCache();
    /// Replaces the named file of the folder with `data`, atomically. `fileName` must be a plain file name;
    /// anything that would leave the folder writes nothing.
    static void cacheData(std::string_view data, std::string_view fileName);
    /// The content of the named file of the folder, or nil.
    static std::optional<std::string> dataForFile(std::string_view fileName);

    static void cacheUserLocationModelTofile(const LocationModel& model);
    static std::shared_ptr<LocationModel> getUserLocationModelFromCache();
    static void cacheUserLocationModelTofile3(const LocationModel& model);
    static std::shared_ptr<LocationModel> getUserLocationModelFromCache3();

    /// Archives the whole list of search words, oldest first.
    static void cacheGoodsSearchHistoryTofile(const std::vector<std::string>& words);
    /// The stored list, or nil when there is none (or it cannot be read).
    static std::optional<std::vector<std::string>> getGoodsSearchHistory();

    /// Remove the first entry of the folder named exactly `fileName`; no entry of that name changes nothing.
    static void clearGoodsSearchHistory(std::string_view fileName);
    static void clearUserLocaiton(std::string_view fileName);

    /// Forgets that the class has been set up, so the next operation takes the wipe decision again, as a
    /// relaunched app would. (A change of the app's data folder does the same by itself.)
    static void resetClassInitialization();
};

}  // namespace vomo
