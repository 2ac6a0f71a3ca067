/*
 * Checks that checkTmpSize sums every file below a folder, nested ones included, in megabytes of
 * 1,048,576 bytes, and that calculateCacheSize prints that value with two decimals in kilobytes
 * below one megabyte and in megabytes from one up.
 */
#include "app/Account/PictureCacheSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;
using vomo::PictureCacheSize;

TEST(PictureCacheSizeTest, MeasuresEveryFileBelowTheFolder) {
    // Three 300 KiB files are 921,600 bytes, 0.87890625 MB, printed as 0.87890625 × 1024 =
    // 900.00K; the sub-folder case adds 1 MiB and 1.5 MiB for 2.50M.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, std::size_t>> files;  // relative path, bytes
        float megabytes;
        const char* text;
    } cases[] = {
        {"three files of 300 KiB",
         {{"a", 300 * 1024}, {"b", 300 * 1024}, {"c", 300 * 1024}},
         0.87890625f,
         "缓存900.00K"},
        {"half a megabyte", {{"a", 512 * 1024}}, 0.5f, "缓存512.00K"},
        {"exactly one megabyte", {{"a", 1024 * 1024}}, 1.0f, "缓存1.00M"},
        {"files in a sub-folder count", {{"a", 1024 * 1024}, {"sub/b", 1536 * 1024}}, 2.5f, "缓存2.50M"},
        {"an empty folder", {}, 0.0f, "缓存0.00K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vomo::test::TempHome home;
        const fs::path folder = fs::path(home.path()) / "cache";
        fs::create_directories(folder);
        for (const auto& [path, bytes] : c.files) {
            fs::create_directories((folder / path).parent_path());
            std::ofstream(folder / path, std::ios::binary) << std::string(bytes, 'x');
        }
        const float size = PictureCacheSize::checkTmpSize(folder);
        EXPECT_FLOAT_EQ(size, c.megabytes);
        EXPECT_EQ(PictureCacheSize::calculateCacheSize(size), c.text);
    }
}

TEST(PictureCacheSizeTest, AMissingFolderMeasuresNothing) {
    vomo::test::TempHome home;
    // A folder that does not exist measures zero instead of failing.
    const float size = PictureCacheSize::checkTmpSize(fs::path(home.path()) / "absent");
    EXPECT_EQ(size, 0.0f);
    EXPECT_EQ(PictureCacheSize::calculateCacheSize(size), "缓存0.00K");
}

TEST(PictureCacheSizeTest, TextSwitchesToMegabytesAtOne) {
    // 0.999 × 1024 = 1022.976 rounds to 1022.98K, and 12.345 prints as 12.35M.
    EXPECT_EQ(PictureCacheSize::calculateCacheSize(0.999f), "缓存1022.98K");
    EXPECT_EQ(PictureCacheSize::calculateCacheSize(12.345f), "缓存12.35M");
}

}  // namespace
