/*
 * Tests LogHold, which delays the calling thread's logLine output, with LogCapture showing what
 * actually reaches the log. Held lines are written in order on release or when the hold ends, and
 * discarded on drop. An inner hold's lines pass into the enclosing hold when the inner one ends.
 * Lines of a Kind::Changes hold pass past ordinary holds to the nearest enclosing Changes hold.
 */
#include "platform/foundation/LogHold.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"

namespace {

using platform::foundation::LogCapture;
using platform::foundation::LogHold;
using platform::foundation::logLine;
using Lines = std::vector<std::string>;

TEST(LogHoldTest, HeldLinesAreWrittenInOrderWhenReleasedAndNeverWhenDropped) {
    LogCapture log;
    logLine("before");
    {
        LogHold hold;
        logLine("undone 1");
        logLine("undone 2");
        EXPECT_EQ(log.lines(), Lines{"before"}) << "held, not written";
        // drop discards only what is held so far, and the hold keeps holding afterwards, so the
        // "done" lines survive.
        hold.drop();
        logLine("done 1");
        logLine("done 2");
        // release writes what was held so far; the line logged after it is held again and written
        // only when the hold goes out of scope.
        hold.release();
        EXPECT_EQ(log.lines(), (Lines{"before", "done 1", "done 2"}));
        logLine("at the end");
    }
    logLine("after");
    EXPECT_EQ(log.lines(), (Lines{"before", "done 1", "done 2", "at the end", "after"}))
        << "what a hold still has when it ends is written";
}

TEST(LogHoldTest, AnInnerHoldLetsGoIntoTheOuterOne) {
    struct Case {
        const char* what;
        bool outerDrops;
        Lines written;
    };
    const std::vector<Case> cases = {
        {"the outer hold released", false, {"outer", "inner kept", "outer again"}},
        {"the outer hold dropped", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        {
            LogHold outer;
            logLine("outer");
            {
                LogHold inner;
                logLine("inner undone");
                inner.drop();
                logLine("inner kept");
            }
            logLine("outer again");
            // Not even "outer" is written yet: the inner hold's kept line joins the outer queue
            // after "outer", so a release gives outer, inner kept, outer again.
            EXPECT_EQ(log.lines(), Lines{}) << "the inner hold's lines wait in the outer one";
            if (c.outerDrops)
                outer.drop();
        }
        EXPECT_EQ(log.lines(), c.written);
    }
}

TEST(LogHoldTest, LinesOfChangesGoToTheHoldOfChangesAroundPastTheOrdinaryOnes) {
    struct Case {
        const char* what;
        bool changesAround;
        /// Whether the outer hold of changes (the transaction around) is undone.
        bool undone;
        Lines written;
    };
    const std::vector<Case> cases = {
        {"committed", true, false, {"changed", "asked", "answered"}},
        {"undone", true, true, {"asked", "answered"}},
        {"no hold of changes around", false, false, {"asked", "changed", "answered"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        {
            std::optional<LogHold> transaction;
            if (c.changesAround)
                transaction.emplace(LogHold::Kind::Changes);
            {
                LogHold request;
                logLine("asked");
                {
                    LogHold step(LogHold::Kind::Changes);
                    logLine("changed");
                }
                logLine("answered");
                // The drop happens while request still holds its own lines, so only "changed",
                // already in the transaction, is discarded.
                if (c.undone)
                    transaction->drop();
            }
        }
        EXPECT_EQ(log.lines(), c.written);
    }
}

TEST(LogHoldTest, OnlyTheHoldingThreadsLinesAreHeld) {
    LogCapture log;
    LogHold hold;
    logLine("held");
    // Another thread's line is written at once even though this thread holds, so it appears before
    // "held".
    std::thread([] { logLine("another thread's"); }).join();
    EXPECT_EQ(log.lines(), Lines{"another thread's"});
    hold.release();
    EXPECT_EQ(log.lines(), (Lines{"another thread's", "held"}));
}

}  // namespace
