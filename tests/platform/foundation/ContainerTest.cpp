/*
 * Tests for `Container`: how the data root is chosen from environment variables, the folder layout
 * under that root, and two startup chores. `makePrivate` narrows folder and file modes to
 * owner-only, and `removeStaleTemporaries` deletes temporaries left by atomic writes that were cut
 * short. Both chores leave alone a root that is a sticky shared folder. `EnvironmentScope` lets
 * each case change the environment and puts it back when the case ends.
 */
#include "platform/foundation/Container.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/LogCapture.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempHome.h"

namespace {

using platform::foundation::Container;
using platform::foundation::Files;
using vomo::test::fileMode;

/// Sets or clears environment variables for one case and puts them back afterwards.
class EnvironmentScope {
  public:
    // The old state is saved before each change, and a null value unsets the variable. If one name
    // is set twice, two records are kept.
    void set(const char* name, const char* value) {
        if (const char* old = std::getenv(name)) {
            saved_.push_back({name, old, true});
        } else {
            saved_.push_back({name, "", false});
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Records are restored newest first, so the earliest record, which holds the true original
    // value, is applied last.
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had) {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }

  private:
    struct Saved {
        std::string name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

// An empty VOMO_HOME counts as unset. XDG_DATA_HOME is used only when it is absolute, so
// "relative" falls through to HOME.
TEST(ContainerTest, RootComesFromVomoHomeThenXdgThenHome) {
    struct Case {
        const char* vomoHome;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/vh", "/xdg", "/home/u", "/tmp/vh"},
        {nullptr, "/xdg", "/home/u", "/xdg/vomo"},
        {"", "/xdg", "/home/u", "/xdg/vomo"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/vomo"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/vomo"},
    };
    for (const auto& c : cases) {
        // Scoped to the loop body, so each case starts from the restored environment.
        EnvironmentScope env;
        env.set("VOMO_HOME", c.vomoHome);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(Container::home().string(), c.expected);
        // The folders under the root follow it from case to case, never the previous case's root.
        EXPECT_EQ(Container::cachesDirectory().string(), std::string(c.expected) + "/Library/Caches");
    }
}

TEST(ContainerTest, MakePrivateRepairsTheDataFolderButNotASharedOne) {
    using platform::foundation::Files;
    vomo::test::TempHome home;
    const std::filesystem::path defaults = Container::preferencesDirectory() / "UserDefaults.json";
    // As each ASSERT_FALSE here shows, a false result from `Files` calls means success.
    ASSERT_FALSE(Files::writeAtomically(defaults, "{}", 0644));
    for (const auto& folder :
         {Container::home(), Container::libraryDirectory(), Container::preferencesDirectory()}) {
        ::chmod(folder.c_str(), 0755);
    }
    {
        platform::foundation::LogCapture log;
        Container::makePrivate();
        // The four items are the root, Library and Preferences, each set to 0755 above, plus the
        // 0644 defaults file.
        EXPECT_TRUE(log.contains("Container: made 4 items of " + home.path() + " owner-only"));
    }
    EXPECT_EQ(fileMode(Container::home()), 0700u);
    EXPECT_EQ(fileMode(Container::preferencesDirectory()), 0700u);
    EXPECT_EQ(fileMode(defaults), 0600u);

    // A data folder pointed at a shared folder (sticky, as /tmp) is not the app's to close.
    ::chmod(Container::home().c_str(), 01777);
    ::chmod(defaults.c_str(), 0644);
    // With the root at mode 01777, neither the root nor the file under it is touched.
    Container::makePrivate();
    EXPECT_EQ(fileMode(Container::home()), 01777u);
    EXPECT_EQ(fileMode(defaults), 0644u);
}

TEST(ContainerTest, TemporariesOfWritesCutShortGoAtStartAndNothingElse) {
    namespace fs = std::filesystem;
    vomo::test::TempHome home;
    const auto prefs = Container::preferencesDirectory();
    const auto caches = Container::cachesDirectory() / "AppCache";
    ASSERT_FALSE(Files::writeAtomically(prefs / "UserDefaults.json", "{}"));
    // Stale names have the form of a dot, the target file's name, a dot and six letters or digits.
    const std::vector<fs::path> stale = {prefs / ".UserDefaults.json.Ab3xYz",
                                         caches / ".UserLastLocationModel.archive.q1W2e3"};
    // Each of these misses that form: no leading dot, no second dot, a three- or seven-character
    // suffix, or a hyphen in the suffix.
    const std::vector<fs::path> kept = {prefs / "UserDefaults.json",
                                        prefs / ".hidden",
                                        prefs / ".x.abc",
                                        prefs / ".UserDefaults.json.Ab3x-z",
                                        prefs / "UserDefaults.json.Ab3xYz",
                                        caches / ".a.ABCDEFG"};
    for (const auto& file : stale) {
        ASSERT_FALSE(Files::writeAtomically(file, "cut short"));
    }
    for (const auto& file : kept) {
        ASSERT_FALSE(Files::writeAtomically(file, "kept"));
    }
    // A directory with a stale-looking name is still kept.
    ASSERT_FALSE(Files::createDirectory(caches / ".folder.ABCDEF"));
    {
        platform::foundation::LogCapture log;
        Container::removeStaleTemporaries();
        // Only the two files in `stale` match the form, and the log reports that count.
        EXPECT_TRUE(log.contains("Container: removed 2 temporary files"));
    }
    for (const auto& file : stale) {
        EXPECT_FALSE(Files::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_TRUE(Files::exists(file)) << file;
    }
    EXPECT_TRUE(Files::exists(caches / ".folder.ABCDEF"));

    // A data folder pointed at a shared folder (sticky, as /tmp) is not the app's to tidy.
    ASSERT_FALSE(Files::writeAtomically(stale[0], "cut short"));
    ::chmod(Container::home().c_str(), 01777);
    // With a sticky root the leftover temporary stays in place. The mode is then put back to 0700
    // for the cleanup that follows.
    Container::removeStaleTemporaries();
    EXPECT_TRUE(Files::exists(stale[0]));
    ::chmod(Container::home().c_str(), 0700);
}

TEST(ContainerTest, LayoutUnderTheRoot) {
    // `TempHome` points the root at a temporary folder, so the expected paths are built from its
    // path.
    vomo::test::TempHome home;
    const std::string root = home.path();
    EXPECT_EQ(Container::cachesDirectory().string(), root + "/Library/Caches");
    EXPECT_EQ(Container::preferencesDirectory().string(), root + "/Library/Preferences");
    EXPECT_EQ(Container::documentsDirectory().string(), root + "/Documents");
}

}  // namespace
