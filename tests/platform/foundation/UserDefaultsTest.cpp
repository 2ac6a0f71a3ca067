/*
 * Tests check UserDefaults, a key-value store kept in memory and in a JSON file under the
 * container's preferences folder. Each test runs in a temporary home. relaunch() drops the
 * standard instance so the next standard() call reads the file again, which is how persistence is
 * checked. Setters write the file only when a value changes in content or type. Corrupt files and
 * failed writes are logged, corrupt files read as empty, and values stay in memory when the file
 * cannot be written.
 */
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/LogCapture.h"
#include "tests/support/TempHome.h"

namespace {

using nlohmann::json;
using platform::foundation::Container;
using platform::foundation::Files;
using platform::foundation::LogCapture;
using platform::foundation::UserDefaults;

class UserDefaultsTest : public ::testing::Test {
  protected:
    // Gives each test its own container, so the preferences file starts absent.
    vomo::test::TempHome home_;
    std::filesystem::path file() const { return Container::preferencesDirectory() / "UserDefaults.json"; }
    /// What a relaunched app would see.
    UserDefaults& relaunch() {
        // Dropping the instance forces the next standard() call to build the store from the file
        // instead of reusing memory.
        UserDefaults::resetStandard();
        return UserDefaults::standard();
    }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveRelaunch) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("1.2.3", "currentAppVersion");
    defaults.setBool(true, "UserHasLogin");
    defaults.setDouble(2.5, "CACHE_VERSION");
    defaults.setInteger(-7, "count");
    // All ten bytes, including the NUL and 0xFF, must come back unchanged after the reload.
    defaults.setData(std::string("\0\x01\xFFsession", 10), "UserSessionCookies");
    defaults.setObject(json::array({"a", "b"}), "history");
    defaults.setObject(json{{"k", 1}}, "dict");

    auto& again = relaunch();
    EXPECT_EQ(again.stringForKey("currentAppVersion"), "1.2.3");
    EXPECT_TRUE(again.boolForKey("UserHasLogin"));
    EXPECT_EQ(again.doubleForKey("CACHE_VERSION"), 2.5);
    EXPECT_EQ(again.integerForKey("count"), -7);
    EXPECT_EQ(again.dataForKey("UserSessionCookies"), std::string("\0\x01\xFFsession", 10));
    EXPECT_EQ(again.arrayForKey("history"), json::array({"a", "b"}));
    EXPECT_EQ(again.dictionaryForKey("dict"), (json{{"k", 1}}));
    EXPECT_TRUE(again.synchronize());
}

TEST_F(UserDefaultsTest, AValueStoredAsItIsWritesNothingAChangedOneWritesTheFile) {
    auto& defaults = UserDefaults::standard();
    defaults.setBool(true, "UserHasLogin");
    defaults.setInteger(1, "count");
    // The file is gone behind the app's back: only a write brings it back.
    ASSERT_TRUE(std::filesystem::remove(file()));
    // These repeat the stored values with the same types, so nothing is written, and the removed
    // file stays gone even though synchronize reports success.
    defaults.setBool(true, "UserHasLogin");
    defaults.setInteger(1, "count");
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_FALSE(Files::exists(file()));

    // Equal as a number but not the same type: stored anew.
    defaults.setDouble(1.0, "count");
    // setDouble(1.0) replaces the integer 1 and writes the file, and the value reloads as a
    // floating-point number.
    ASSERT_TRUE(Files::exists(file()));
    auto& again = relaunch();
    EXPECT_TRUE(again.objectForKey("count").is_number_float());
    EXPECT_TRUE(again.boolForKey("UserHasLogin"));
}

TEST_F(UserDefaultsTest, AbsentAndMistypedValues) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("abc", "UserName");
    defaults.setInteger(12, "number");
    defaults.setData("bytes", "data");
    struct Case {
        const char* key;
        bool asBool;
        long long asInteger;
        double asDouble;
        std::optional<std::string> asString;
        bool hasData;
    };
    // An integer reads as bool true and as the text 12, while the text abc reads as 0 or false.
    // Data is returned only by dataForKey, and a missing key gives zero, false and nullopt
    // throughout.
    const Case cases[] = {
        {"missing", false, 0, 0, std::nullopt, false},
        {"UserName", false, 0, 0, "abc", false},
        {"number", true, 12, 12, "12", false},
        {"data", false, 0, 0, std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaults.boolForKey(c.key), c.asBool) << c.key;
        EXPECT_EQ(defaults.integerForKey(c.key), c.asInteger) << c.key;
        EXPECT_EQ(defaults.doubleForKey(c.key), c.asDouble) << c.key;
        EXPECT_EQ(defaults.stringForKey(c.key), c.asString) << c.key;
        EXPECT_EQ(defaults.dataForKey(c.key).has_value(), c.hasData) << c.key;
    }
    // Collection lookups on a mistyped key give JSON null rather than throwing.
    EXPECT_TRUE(defaults.dictionaryForKey("data").is_null());
    EXPECT_TRUE(defaults.arrayForKey("UserName").is_null());
}

TEST_F(UserDefaultsTest, RemoveAndNullRemove) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("13800138000", "UserName");
    defaults.setString("42", "UserId");
    defaults.removeObjectForKey("UserName");
    // Storing a JSON null removes the key just as removeObjectForKey does, and removing a key that
    // was never set changes nothing.
    defaults.setObject(json(), "UserId");
    defaults.removeObjectForKey("never-set");
    auto& again = relaunch();
    EXPECT_FALSE(again.stringForKey("UserName"));
    EXPECT_FALSE(again.stringForKey("UserId"));
}

TEST_F(UserDefaultsTest, CorruptOrForeignFileReadsAsEmptyAndIsLogged) {
    // Broken JSON, an array, a bare string and an empty file are all read as corrupt, so only a
    // JSON object counts as a valid store.
    const char* contents[] = {"{not json", "[1,2]", "\"text\"", ""};
    for (const char* content : contents) {
        ASSERT_FALSE(Files::writeAtomically(file(), content));
        LogCapture log;
        auto& defaults = relaunch();
        EXPECT_FALSE(defaults.stringForKey("UserName")) << content;
        EXPECT_TRUE(log.contains("UserDefaults: corrupt file")) << content;
        // The next write replaces the bad file with a good one.
        defaults.setString("x", "UserName");
        EXPECT_EQ(relaunch().stringForKey("UserName"), "x") << content;
    }
}

TEST_F(UserDefaultsTest, MissingFileIsEmptyWithoutLog) {
    LogCapture log;
    auto& defaults = relaunch();
    EXPECT_FALSE(defaults.boolForKey("UserHasLogin"));
    // A missing file is the normal first-launch state and produces no log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDefaultsTest, UnwritableFolderKeepsValuesInMemory) {
    // A file where the preferences folder should be makes every write fail.
    ASSERT_FALSE(Files::writeAtomically(Container::libraryDirectory(), "blocker"));
    LogCapture log;
    auto& defaults = relaunch();
    defaults.setString("v", "k");
    EXPECT_EQ(defaults.stringForKey("k"), "v");
    // synchronize returns false while writes keep failing, but reads still see the value set in
    // memory.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(log.contains("UserDefaults: "));
}

TEST_F(UserDefaultsTest, StandardFollowsTheContainer) {
    UserDefaults::standard().setString("first", "k");
    {
        // A second TempHome switches the container, so standard() reads that container's empty
        // store; once it ends, the first container's value is back.
        vomo::test::TempHome other;
        EXPECT_FALSE(UserDefaults::standard().stringForKey("k"));
    }
    EXPECT_EQ(UserDefaults::standard().stringForKey("k"), "first");
}

}  // namespace
