/*
 * Reads the path's own mode with lstat; masking with 07777 drops the file-type bits, and a failed
 * call leaves st zeroed, so 0 comes back.
 */
#include "tests/support/FileMode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vomo::test {

mode_t fileMode(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

}  // namespace vomo::test
