/*
 * Checks that LineReader consumes no bytes past the line it returns, so a second reader on the
 * same descriptor, as after a relaunch, resumes at the next line, still gets a last line lacking
 * its newline, and then gets nullopt.
 */
#include "tools/vomo/LineReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vomo::tools {
namespace {

TEST(LineReaderTest, TakesNothingPastTheLineItHandsOut) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string input = "tap 跳过\n\nrelaunch\nsee 我的";
    ASSERT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);

    LineReader first(fds[0]);
    EXPECT_TRUE(first.waitReadable(1));
    EXPECT_EQ(first.next(), "tap 跳过");
    EXPECT_EQ(first.next(), "");
    EXPECT_EQ(first.next(), "relaunch");
    // A relaunched process reads on where this one stopped.
    LineReader second(fds[0]);
    EXPECT_EQ(second.next(), "see 我的");
    EXPECT_EQ(second.next(), std::nullopt);
    close(fds[0]);
}

}  // namespace
}  // namespace vomo::tools
