/*
 * Checks that LogCapture objects nest: each records only the lines logged while it exists. The
 * inner capture sees one line and the outer sees all three, and contains and count search the
 * recorded lines.
 */
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

namespace {

using platform::foundation::LogCapture;
using platform::foundation::logLine;

TEST(LogCaptureTest, NestedCapturesSeeOnlyTheirOwnLifetime) {
    LogCapture outer;
    logLine("first");
    {
        LogCapture inner;
        logLine("requestX->urlStr :http://a/b");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"requestX->urlStr :http://a/b"});
    }
    logLine("last");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "requestX->urlStr :http://a/b", "last"}));
    EXPECT_TRUE(outer.contains("->urlStr"));
    EXPECT_EQ(outer.count("last"), 1);
}

}  // namespace
