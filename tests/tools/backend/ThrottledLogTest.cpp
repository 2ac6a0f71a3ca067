/*
 * Drives a ThrottledLog through a fake clock and compares the lines it writes with the expected
 * ones. The first event is said at once. Later events are summed into a count, which is said with
 * the next event arriving ten seconds or more after the last line, or when flush is called. Events
 * that come after the last line and are never flushed produce no line.
 */
#include "tools/backend/ThrottledLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using platform::foundation::LogCapture;
using vomo::tools::ThrottledLog;

TEST(ThrottledLogTest, SaysTheFirstAtOnceAndTheRestCountedWithTheNextLineTenSecondsOnOrAtTheStop) {
    struct Event {
        /// Since the one before.
        std::chrono::milliseconds after;
        // How many were let go in this one event; the count is added to the next line's total.
        std::size_t events;
        const char* detail;
        /// Instead of events, the listener stops.
        bool flush = false;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> lines;
    };
    // Trace of "one at a time": a at 0s is said at once; b (4s) and c (9s) are counted; d at 10s
    // is ten seconds on, so the line says 3 with d as the last; e at 11s is counted but never
    // said, since nothing follows it.
    const std::vector<Case> cases = {
        {"one at a time",
         {{0ms, 1, "a"}, {4s, 1, "b"}, {5s, 1, "c"}, {1s, 1, "d"}, {1s, 1, "e"}},
         {"vomo-backend: 1 let go (the last: a)", "vomo-backend: 3 let go (the last: d)"}},
        // Connections let go together count each: a flood's thousands are not said as a handful.
        {"many at once",
         {{0ms, 77, "77 at once"}, {250ms, 76, "76 at once"}, {9750ms, 14, "14 at once"}, {10s, 1, "one"}},
         {"vomo-backend: 77 let go (the last: 77 at once)", "vomo-backend: 90 let go (the last: 14 at once)",
          "vomo-backend: 1 let go (the last: one)"}},
        {"none since the last line, then one",
         {{0ms, 2, "a"}, {60s, 1, "b"}},
         {"vomo-backend: 2 let go (the last: a)", "vomo-backend: 1 let go (the last: b)"}},
        // What was counted since the last line is said when no later line will come to say it.
        {"counted, then the listener stops",
         {{0ms, 1, "a"}, {2s, 3, "b"}, {1s, 0, "", true}},
         {"vomo-backend: 1 let go (the last: a)", "vomo-backend: 3 let go (the last: b)"}},
        {"none since the last line, then the listener stops",
         {{0ms, 1, "a"}, {2s, 0, "", true}},
         {"vomo-backend: 1 let go (the last: a)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto now = std::chrono::steady_clock::time_point{} + 1h;
        // The clock lambda reads `now` by reference, so each `now +=` below moves the log's time
        // and nothing depends on real time.
        ThrottledLog log("let go", [&now] { return now; });
        // Collects only the lines written while this capture lives, so each case sees its own
        // lines.
        LogCapture captured;
        for (const auto& event : c.events) {
            now += event.after;
            if (event.flush)
                log.flush();
            else
                log.count(event.detail, event.events);
        }
        EXPECT_EQ(captured.lines(), c.lines);
    }
}

}  // namespace
