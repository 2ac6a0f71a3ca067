/*
 * Exercises Files inside a temporary home that each test gets from TempHome. It covers atomic
 * writes with their file and folder modes, reading, listing, removal, sizing and the owner-only
 * permission sweep. writeAtomically, createDirectory and removeItem return an optional error that
 * is empty on success, so a successful call is asserted with ASSERT_FALSE.
 */
#include "platform/foundation/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/FileMode.h"
#include "tests/support/TempHome.h"

namespace {

using platform::foundation::Files;
using vomo::test::fileMode;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    // Each test gets its own TempHome; root() is its path.
    vomo::test::TempHome home_;
    fs::path root() const { return home_.path(); }
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const fs::path file = root() / "Library/Caches/AppCache/GoodsSearchHistory.archive";
    // Missing parent folders are created. The second write replaces the first, and its embedded
    // zero byte shows the content is written by size, not as a C string.
    ASSERT_FALSE(Files::writeAtomically(file, "first"));
    ASSERT_FALSE(Files::writeAtomically(file, std::string("second\0bytes", 12)));
    EXPECT_EQ(Files::read(file), std::string("second\0bytes", 12));
    // Only the target is in the folder, so no temporary file is left beside it.
    EXPECT_EQ(Files::contentsOfDirectory(file.parent_path()),
              std::vector<std::string>{"GoodsSearchHistory.archive"});
}

TEST_F(FilesTest, AtomicWriteSetsTheRequestedMode) {
    const fs::path file = root() / "keychain.json";
    ASSERT_FALSE(Files::writeAtomically(file, "{}", 0640));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask 0777 drops the file-type bits from st_mode, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FilesTest, NewFilesAndFoldersAreOwnerOnlyWhateverTheUmask) {
    // With umask 0, a plain create would keep wide permissions, so the owner-only modes checked
    // below must come from Files itself. root is set to 0755 to check that an existing folder is
    // left alone.
    const mode_t before = ::umask(0);
    ::chmod(root().c_str(), 0755);
    const fs::path file = root() / "Library/Caches/URLCache/page.json";
    const auto error = Files::writeAtomically(file, "{}");
    const auto folderError = Files::createDirectory(root() / "Documents/a/b");
    ::umask(before);
    // The old umask is restored before the asserts, so a failing assert cannot leave the mask at
    // 0.
    ASSERT_FALSE(error);
    ASSERT_FALSE(folderError);
    EXPECT_EQ(fileMode(file), 0600u);
    // Every folder created along the way gets 0700, intermediate ones included.
    for (const char* folder : {"Library", "Library/Caches", "Library/Caches/URLCache", "Documents/a/b"}) {
        EXPECT_EQ(fileMode(root() / folder), 0700u) << folder;
    }
    EXPECT_EQ(fileMode(root()), 0755u) << "a folder that was there keeps its mode";
}

TEST_F(FilesTest, MakeOwnerOnlyTakesOffWhatGroupAndOthersMayDoAndLeavesLinksAlone) {
    const fs::path outside = root() / "outside.txt";
    ASSERT_FALSE(Files::writeAtomically(outside, "x", 0644));
    const fs::path tree = root() / "tree";
    ASSERT_FALSE(Files::writeAtomically(tree / "sub/data.json", "{}", 0664));
    ASSERT_FALSE(Files::writeAtomically(tree / "tool", "#!/bin/sh", 0755));
    ASSERT_FALSE(Files::writeAtomically(tree / "private", "x", 0600));
    ::chmod(tree.c_str(), 0755);
    ::chmod((tree / "sub").c_str(), 0777);
    fs::create_symlink(outside, tree / "link");

    // Returns how many entries it changed. tree (0755), sub (0777), data.json (0664) and tool
    // (0755) lose their group and other bits; private is already 0600 and the link is skipped,
    // which gives 4.
    EXPECT_EQ(Files::makeOwnerOnly(tree), 4u);
    EXPECT_EQ(fileMode(tree), 0700u);
    EXPECT_EQ(fileMode(tree / "sub"), 0700u);
    EXPECT_EQ(fileMode(tree / "sub/data.json"), 0600u);
    // Only group and other bits are removed, so tool keeps its owner execute bit: 0755 becomes
    // 0700.
    EXPECT_EQ(fileMode(tree / "tool"), 0700u) << "the owner keeps what it had";
    EXPECT_EQ(fileMode(tree / "private"), 0600u);
    EXPECT_EQ(fileMode(outside), 0644u) << "a link is not followed";
    // A second run finds nothing to change, so the count is of changes made, not of entries
    // visited.
    EXPECT_EQ(Files::makeOwnerOnly(tree), 0u);
}

TEST_F(FilesTest, FailuresAreErrorValues) {
    // A file where a folder is needed.
    ASSERT_FALSE(Files::writeAtomically(root() / "plain", "x"));
    auto error = Files::writeAtomically(root() / "plain/child", "y");
    ASSERT_TRUE(error);
    // The description includes the path element that is in the way.
    EXPECT_NE(error->description.find("plain"), std::string::npos);

    EXPECT_FALSE(Files::read(root() / "missing"));
    // Reading a folder fails rather than giving empty content.
    EXPECT_FALSE(Files::read(root()));  // a folder is not a readable file
    auto missing = Files::removeItem(root() / "missing");
    ASSERT_TRUE(missing);
    // code carries the errno value.
    EXPECT_EQ(missing->code, ENOENT);
    // Creating a folder where a file already exists fails, unlike an existing folder (see the next
    // test).
    EXPECT_TRUE(Files::createDirectory(root() / "plain"));
}

TEST_F(FilesTest, ListRemoveAndSize) {
    const fs::path caches = root() / "Library/Caches/AppCache";
    ASSERT_FALSE(Files::createDirectory(caches));
    ASSERT_FALSE(Files::createDirectory(caches));  // existing folder is fine
    ASSERT_FALSE(Files::writeAtomically(caches / "b.archive", "12345"));
    ASSERT_FALSE(Files::writeAtomically(caches / "a.archive", "123"));
    ASSERT_FALSE(Files::writeAtomically(caches / "sub/c", "1234567"));
    // The listing is sorted by name and includes subfolders but not their contents.
    EXPECT_EQ(Files::contentsOfDirectory(caches),
              (std::vector<std::string>{"a.archive", "b.archive", "sub"}));
    EXPECT_EQ(Files::sizeOfItem(caches / "a.archive"), 3u);
    // A folder's size is the sum of the files beneath it: 3 + 5 + 7 = 15. A missing path reports 0
    // and lists as empty rather than failing.
    EXPECT_EQ(Files::sizeOfItem(caches), 15u);
    EXPECT_EQ(Files::sizeOfItem(root() / "missing"), 0u);
    EXPECT_TRUE(Files::contentsOfDirectory(root() / "missing").empty());

    // Removing a non-empty folder removes its contents too.
    EXPECT_FALSE(Files::removeItem(caches / "sub"));
    EXPECT_FALSE(Files::removeItem(caches / "a.archive"));
    EXPECT_EQ(Files::contentsOfDirectory(caches), std::vector<std::string>{"b.archive"});
    EXPECT_FALSE(Files::exists(caches / "a.archive"));
    EXPECT_TRUE(Files::exists(caches / "b.archive"));
}

}  // namespace
