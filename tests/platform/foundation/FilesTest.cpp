#include "platform/foundation/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/TempHome.h"

namespace {

using platform::foundation::Files;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    vomo::test::TempHome home_;
    fs::path root() const { return home_.path(); }
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const fs::path file = root() / "Library/Caches/AppCache/GoodsSearchHistory.archive";
    ASSERT_FALSE(Files::writeAtomically(file, "first"));
    ASSERT_FALSE(Files::writeAtomically(file, std::string("second\0bytes", 12)));
    EXPECT_EQ(Files::read(file), std::string("second\0bytes", 12));
    EXPECT_EQ(Files::contentsOfDirectory(file.parent_path()),
              std::vector<std::string>{"GoodsSearchHistory.archive"});
}

TEST_F(FilesTest, AtomicWriteSetsTheRequestedMode) {
    const fs::path file = root() / "keychain.json";
    ASSERT_FALSE(Files::writeAtomically(file, "{}", 0600));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FilesTest, FailuresAreErrorValues) {
    // A file where a folder is needed.
    ASSERT_FALSE(Files::writeAtomically(root() / "plain", "x"));
    auto error = Files::writeAtomically(root() / "plain/child", "y");
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("plain"), std::string::npos);

    EXPECT_FALSE(Files::read(root() / "missing"));
    EXPECT_FALSE(Files::read(root()));  // a folder is not a readable file
    auto missing = Files::removeItem(root() / "missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code, ENOENT);
    EXPECT_TRUE(Files::createDirectory(root() / "plain"));
}

TEST_F(FilesTest, ListRemoveAndSize) {
    const fs::path caches = root() / "Library/Caches/AppCache";
    ASSERT_FALSE(Files::createDirectory(caches));
    ASSERT_FALSE(Files::createDirectory(caches));  // existing folder is fine
    ASSERT_FALSE(Files::writeAtomically(caches / "b.archive", "12345"));
    ASSERT_FALSE(Files::writeAtomically(caches / "a.archive", "123"));
    ASSERT_FALSE(Files::writeAtomically(caches / "sub/c", "1234567"));
    EXPECT_EQ(Files::contentsOfDirectory(caches),
              (std::vector<std::string>{"a.archive", "b.archive", "sub"}));
    EXPECT_EQ(Files::sizeOfItem(caches / "a.archive"), 3u);
    EXPECT_EQ(Files::sizeOfItem(caches), 15u);
    EXPECT_EQ(Files::sizeOfItem(root() / "missing"), 0u);
    EXPECT_TRUE(Files::contentsOfDirectory(root() / "missing").empty());

    EXPECT_FALSE(Files::removeItem(caches / "sub"));
    EXPECT_FALSE(Files::removeItem(caches / "a.archive"));
    EXPECT_EQ(Files::contentsOfDirectory(caches), std::vector<std::string>{"b.archive"});
    EXPECT_FALSE(Files::exists(caches / "a.archive"));
    EXPECT_TRUE(Files::exists(caches / "b.archive"));
}

}  // namespace
