/*
 * Tests the cache store that keeps files under Caches/AppCache: archives for two location models
 * and the search history, plain cacheData and dataForFile access, and removal by name. The first
 * operation in a run compares the stored CACHE_VERSION stamp with the app build and empties the
 * folder when the build is higher. runBuild imitates a restart by setting the build, clearing the
 * class's once-per-run state and reloading the user defaults. Each test runs inside its own
 * TempHome.
 */
#include "app/Models/AppCacheManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Models/LocationModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/AsOrdinaryUser.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;
using platform::foundation::Bundle;
using platform::foundation::Files;
using platform::foundation::LogCapture;
using platform::foundation::UserDefaults;
using vomo::AppCacheManager;
using vomo::LocationModel;

// All three archive names, used to plant earlier files and to check which ones survive.
const char* const kAllArchives[] = {AppCacheManager::kUserLocationFile, AppCacheManager::kUserLocationFile3,
                                    AppCacheManager::kGoodsSearchHistoryFile};

class AppCacheManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { runBuild("105"); }
    void TearDown() override {
        // Clearing the once-per-run state makes the next test take the wipe decision again.
        AppCacheManager::resetClassInitialization();
        Bundle::reset();
    }

    // Starts the app (again) as the given build: the next operation takes the wipe decision anew.
    void runBuild(const std::string& build) {
        platform::foundation::BundleInfo info;
        info.build = build;
        Bundle::setCurrent(info);
        AppCacheManager::resetClassInitialization();
        // Reloading the defaults reads back only what was stored, as a restart would.
        UserDefaults::resetStandard();
    }

    fs::path folder() const { return platform::foundation::Container::cachesDirectory() / "AppCache"; }

    // Files left by an earlier run, put there behind the class's back.
    void leaveEarlierArchives() {
        for (const char* name : kAllArchives) {
            // The content is not a valid archive. These cases check only whether the files still
            // exist.
            Files::writeAtomically(folder() / name, "earlier");
        }
    }

    static LocationModel place(const char* city, double latitude, double longitude) {
        // The models differ only in city and coordinates.
        return platform::foundation::objectWithKeyValues<LocationModel>({{"city", city},
                                                                         {"cityName", city},
                                                                         {"addressName", "万绿园"},
                                                                         {"address", "滨海大道"},
                                                                         {"province", "海南"},
                                                                         {"district", "龙华区"},
                                                                         {"streetName", "滨海大道"},
                                                                         {"isdefault", "1"},
                                                                         {"realName", "林青"},
                                                                         {"cellphone", "13800000000"},
                                                                         {"latitude", latitude},
                                                                         {"longitude", longitude}});
    }

    vomo::test::TempHome home_;
};

TEST_F(AppCacheManagerTest, WipeWhenTheBuildRises) {
    struct Case {
        std::optional<double> stored;
        const char* build;
        bool wiped;
        double storedAfter;
    };
    // The build is read as a number and compared with the stored stamp. A missing stamp wipes, and
    // so does a stamp of 0, which is why "abc" wipes every time.
    const Case cases[] = {
        {std::nullopt, "105", true, 105},  // first run
        {104, "105", true, 105},
        {105, "104", false, 105},  // an older build neither wipes nor lowers the stamp
        {105, "105", false, 105},
        {1.2, "1.2.10", false, 1.2},  // 1.2.9 and 1.2.10 both read as 1.2
        {1.2, "1.3", true, 1.3},
        {0, "abc", true, 0},  // a build that reads as no number: wiped on every start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        // Each case gets its own home, so stamps and files do not carry over between cases.
        vomo::test::TempHome home;
        if (c.stored) {
            UserDefaults::standard().setDouble(*c.stored, "CACHE_VERSION");
        }
        leaveEarlierArchives();
        // The restart comes after the files are planted, so the first call below takes the
        // decision.
        runBuild(c.build);

        LogCapture log;
        const bool present = AppCacheManager::dataForFile(AppCacheManager::kUserLocationFile).has_value();
        // The build is logged exactly once, when the decision is taken.
        EXPECT_EQ(log.count(std::string("AppCacheManager->getAppVersion->getAppVersion :") + c.build), 1);
        EXPECT_EQ(present, !c.wiped);
        for (const char* name : kAllArchives) {
            EXPECT_EQ(Files::exists(folder() / name), !c.wiped) << name;
        }
        EXPECT_EQ(UserDefaults::standard().doubleForKey("CACHE_VERSION"), c.storedAfter);
        // The stamp is on disk, not only in memory.
        UserDefaults::resetStandard();
        EXPECT_EQ(UserDefaults::standard().doubleForKey("CACHE_VERSION"), c.storedAfter);
    }
}

TEST_F(AppCacheManagerTest, WipeDecisionIsTakenOncePerRun) {
    // This first write takes the decision for the run.
    AppCacheManager::cacheUserLocationModelTofile(place("海口市", 20.03, 110.34));
    // Within one run, a later write survives even though the class has been used before.
    {
        LogCapture log;
        AppCacheManager::cacheUserLocationModelTofile3(place("三亚市", 18.25, 109.5));
        EXPECT_FALSE(log.contains("getAppVersion"));
    }
    EXPECT_NE(AppCacheManager::getUserLocationModelFromCache(), nullptr);

    // A restart on the same build keeps both archives. A higher build removes both location files.
    runBuild("105");
    EXPECT_NE(AppCacheManager::getUserLocationModelFromCache(), nullptr);
    runBuild("106");
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache3(), nullptr);
}

TEST_F(AppCacheManagerTest, FolderIsMadeAtFirstUse) {
    // cacheDirectory makes the folder at its first use.
    EXPECT_FALSE(Files::exists(folder()));
    EXPECT_EQ(AppCacheManager::cacheDirectory(), folder());
    EXPECT_TRUE(fs::is_directory(folder()));
}

TEST_F(AppCacheManagerTest, LocationRoundTripKeepsTheLastWrite) {
    AppCacheManager::cacheUserLocationModelTofile(place("三亚市", 18.25, 109.5));
    const LocationModel second = place("海口市", 20.030119, 110.341239);
    AppCacheManager::cacheUserLocationModelTofile(second);

    const auto back = AppCacheManager::getUserLocationModelFromCache();
    ASSERT_NE(back, nullptr);
    nlohmann::json expected = nlohmann::json::object(), got = nlohmann::json::object();
    platform::foundation::keyValuesInto(second, expected);
    // Coordinates come back at float precision, so the expected values are rounded through float.
    // Every other field must match exactly.
    expected["latitude"] = static_cast<double>(static_cast<float>(20.030119));
    expected["longitude"] = static_cast<double>(static_cast<float>(110.341239));
    platform::foundation::keyValuesInto(*back, got);
    EXPECT_EQ(got, expected);
    // The two location archives are separate files.
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache3(), nullptr);
}

TEST_F(AppCacheManagerTest, MissingOrUnreadableArchivesReadAsNothingStored) {
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::nullopt);

    // The unreadable inputs are: empty bytes, non-JSON text, a cut-off archive, an unknown format
    // version and the wrong top-level type.
    const char* const unreadable[] = {
        "",
        "not an archive",
        "{\"format\": \"vomo-keyed-archive\", \"version\": 1, \"entries\": {\"root\": {\"obj",
        "{\"format\": \"vomo-keyed-archive\", \"version\": 99, \"entries\": {}}",
        "[1, 2, 3]",
    };
    for (const char* bytes : unreadable) {
        SCOPED_TRACE(bytes);
        AppCacheManager::cacheData(bytes, AppCacheManager::kUserLocationFile);
        AppCacheManager::cacheData(bytes, AppCacheManager::kGoodsSearchHistoryFile);
        EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);
        EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::nullopt);
    }
}

TEST_F(AppCacheManagerTest, ArchivesOfTheWrongKindReadAsNothingStored) {
    AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});
    // The target does not exist yet, so no overwrite option is needed here.
    fs::copy_file(folder() / AppCacheManager::kGoodsSearchHistoryFile,
                  folder() / AppCacheManager::kUserLocationFile);
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);

    AppCacheManager::cacheUserLocationModelTofile3(place("海口市", 20.03, 110.34));
    fs::copy_file(folder() / AppCacheManager::kUserLocationFile3,
                  folder() / AppCacheManager::kGoodsSearchHistoryFile, fs::copy_options::overwrite_existing);
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::nullopt);
}

TEST_F(AppCacheManagerTest, SearchHistoryRoundTrip) {
    // An empty word and a word containing a space both survive. An empty list comes back as an
    // empty list, not as nothing.
    const std::vector<std::string> words = {"牛奶", "apple", "", "鸡蛋 土鸡"};
    AppCacheManager::cacheGoodsSearchHistoryTofile(words);
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), words);

    AppCacheManager::cacheGoodsSearchHistoryTofile({});
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::vector<std::string>{});
}

TEST_F(AppCacheManagerTest, LogoutRemovesOnlyTheCurrentLocation) {
    AppCacheManager::cacheUserLocationModelTofile(place("海口市", 20.03, 110.34));
    AppCacheManager::cacheUserLocationModelTofile3(place("三亚市", 18.25, 109.5));
    AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});

    LogCapture log;
    // Only the named archive goes. A successful removal logs nothing.
    AppCacheManager::clearUserLocaiton("UserLastLocationModel.archive");
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);
    const auto last = AppCacheManager::getUserLocationModelFromCache3();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->city, "三亚市");
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::vector<std::string>{"牛奶"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AppCacheManagerTest, RemovalByNameMatchesExactlyAndIsQuietWhenNothingMatches) {
    AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});
    AppCacheManager::cacheUserLocationModelTofile(place("海口市", 20.03, 110.34));

    LogCapture log;
    // A name without the extension, a different case, an empty name or a path removes nothing and
    // logs nothing.
    for (const char* name : {"GoodsSearchHistory", "goodssearchhistory.archive", "", "../AppCache"}) {
        AppCacheManager::clearGoodsSearchHistory(name);
        AppCacheManager::clearUserLocaiton(name);
    }
    EXPECT_TRUE(Files::exists(folder() / AppCacheManager::kGoodsSearchHistoryFile));
    EXPECT_TRUE(Files::exists(folder() / AppCacheManager::kUserLocationFile));

    AppCacheManager::clearGoodsSearchHistory("GoodsSearchHistory.archive");
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::nullopt);
    // Removing an archive that is already gone is also quiet.
    AppCacheManager::clearGoodsSearchHistory("GoodsSearchHistory.archive");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NE(AppCacheManager::getUserLocationModelFromCache(), nullptr);
}

TEST_F(AppCacheManagerTest, ClearCacheRemovesEveryEntry) {
    AppCacheManager::cacheUserLocationModelTofile(place("海口市", 20.03, 110.34));
    AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});
    AppCacheManager::cacheData("x", "other.bin");
    fs::create_directories(folder() / "nested" / "deeper");

    // Files and nested folders are removed, but the AppCache folder itself stays.
    AppCacheManager::clearCache();
    EXPECT_TRUE(Files::contentsOfDirectory(folder()).empty());
    EXPECT_TRUE(fs::is_directory(folder()));
}

TEST_F(AppCacheManagerTest, FailedRemovalsAreLoggedAndSkipped) {
    AppCacheManager::cacheUserLocationModelTofile(place("海口市", 20.03, 110.34));
    AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});
    // Without write permission on the folder, none of its entries can be removed.
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    // Removed where permission bits hold even for the superuser, who could otherwise remove the files.
    vomo::test::asOrdinaryUser([] {
        AppCacheManager::clearUserLocaiton("UserLastLocationModel.archive");
        AppCacheManager::clearGoodsSearchHistory("GoodsSearchHistory.archive");
        AppCacheManager::clearCache();
    });
    // Write permission comes back before any assertion can end the test early.
    fs::permissions(folder(), fs::perms::owner_all);

    const auto lines = log.lines();
    // Expects one line from each named removal and one from clearCache for each of the two files
    // it could not remove.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Unable to delete user location file: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Unable to delete GoodsSearchHistory file: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Unable to delete file: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Unable to delete file: ", 0), 0u);
}

TEST_F(AppCacheManagerTest, FileNamesCannotLeaveTheFolder) {
    const fs::path outside = platform::foundation::Container::cachesDirectory() / "escaped";
    // Relative, absolute, parent and current-folder names are neither written nor read, and
    // nothing appears outside the folder.
    for (const char* name : {"../escaped", "/tmp/escaped", "..", "."}) {
        AppCacheManager::cacheData("x", name);
        EXPECT_EQ(AppCacheManager::dataForFile(name), std::nullopt) << name;
    }
    EXPECT_FALSE(Files::exists(outside));

    AppCacheManager::cacheData("bytes", "plain.bin");
    EXPECT_EQ(AppCacheManager::dataForFile("plain.bin"), "bytes");
}

}  // namespace
