/*
 * Checks Keychain, which stores passwords keyed by service and account in a file under the
 * container's library folder. The file is Keychains/keychain.json inside the TempHome. A read
 * answers nullopt for a missing item, and set and delete return a bool. An unreadable or corrupt
 * file reads as empty and logs a line, and a failed write returns false and logs a line.
 */
#include "platform/foundation/Keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/foundation/Container.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/LogCapture.h"
#include "tests/support/TempHome.h"

namespace {

using namespace platform::foundation;

class KeychainTest : public ::testing::Test {
  protected:
    vomo::test::TempHome home_;
    // The file the Keychain writes; tests use it to check modes and to plant bad content.
    std::filesystem::path file() const { return Container::libraryDirectory() / "Keychains/keychain.json"; }
};

TEST_F(KeychainTest, ItemsByServiceAndAccount) {
    // An empty store: every item reads as nullopt.
    EXPECT_FALSE(Keychain::passwordForService("203", "UUID"));
    ASSERT_TRUE(Keychain::setPassword("AAAA-1", "203", "UUID"));
    ASSERT_TRUE(Keychain::setPassword("BBBB-2", "204", "UUID"));
    // The same service with a different account is a separate item.
    ASSERT_TRUE(Keychain::setPassword("other", "203", "name"));
    EXPECT_EQ(Keychain::passwordForService("203", "UUID"), "AAAA-1");
    EXPECT_EQ(Keychain::passwordForService("204", "UUID"), "BBBB-2");
    EXPECT_EQ(Keychain::passwordForService("203", "name"), "other");

    ASSERT_TRUE(Keychain::setPassword("AAAA-3", "203", "UUID"));  // update in place
    EXPECT_EQ(Keychain::passwordForService("203", "UUID"), "AAAA-3");

    EXPECT_TRUE(Keychain::deletePassword("203", "UUID"));
    // Deleting a missing item returns false, so delete reports whether anything was removed. Other
    // items stay.
    EXPECT_FALSE(Keychain::deletePassword("203", "UUID"));
    EXPECT_FALSE(Keychain::passwordForService("203", "UUID"));
    EXPECT_EQ(Keychain::passwordForService("204", "UUID"), "BBBB-2");
}

TEST_F(KeychainTest, FileIsOwnerOnly) {
    ASSERT_TRUE(Keychain::setPassword("secret", "203", "UUID"));
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // Owner-only: the file is 0600 and its folder 0700.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file().parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(KeychainTest, AnUnreadableFileIsLoggedBeforeItReadsAsEmpty) {
    // A folder in the file's place makes the read fail, which is not the same as a missing file,
    // so it is logged with the path.
    ASSERT_FALSE(Files::createDirectory(file()));  // something that cannot be read where the file goes
    LogCapture log;
    EXPECT_FALSE(Keychain::passwordForService("203", "UUID"));
    EXPECT_TRUE(log.contains("Keychain: cannot read " + file().string()));
}

TEST_F(KeychainTest, CorruptFileReadsAsEmptyAndFailedWriteIsReported) {
    ASSERT_FALSE(Files::writeAtomically(file(), "{oops"));
    {
        LogCapture log;
        EXPECT_FALSE(Keychain::passwordForService("203", "UUID"));
        EXPECT_TRUE(log.contains("Keychain: corrupt file"));
    }
    // Writing over a corrupt file succeeds and replaces it.
    ASSERT_TRUE(Keychain::setPassword("fresh", "203", "UUID"));
    EXPECT_EQ(Keychain::passwordForService("203", "UUID"), "fresh");

    ASSERT_FALSE(Files::removeItem(Container::libraryDirectory()));
    // The library path is now a file, so the Keychains folder cannot be created and the write must
    // fail.
    ASSERT_FALSE(Files::writeAtomically(Container::libraryDirectory(), "a file where the folder goes"));
    LogCapture log;
    EXPECT_FALSE(Keychain::setPassword("lost", "203", "UUID"));
    EXPECT_TRUE(log.contains("Keychain: "));
}

}  // namespace
