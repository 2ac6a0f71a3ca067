#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "tests/support/TempHome.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/Database.h"
#include "tools/backend/SampleSeed.h"

namespace vomo::tools {
namespace {

using platform::foundation::Error;

/// What the sample database keeps of its clock's reading as its transactions end, opened directly, without a
/// server: the reading a back end killed before its stop goes on from.
TEST(KeptClockReadingTest, AChangeCommittedKeepsTheReadingItWasMadeAtAndNothingElseWritesIt) {
    constexpr std::int64_t kStart = BackendClock::kManualStart;
    constexpr std::int64_t kMoved = 600;
    struct Case {
        const char* what;
        bool manual;
        bool changes;
        bool commits;
        /// A later reading another back end kept in the file before (none: 0).
        std::int64_t keptByAnother;
        /// The reading kept afterwards; empty where none is.
        std::string kept;
    };
    const Case cases[] = {
        {"a change committed", true, true, true, 0, std::to_string(kStart + kMoved)},
        {"a change undone", true, true, false, 0, std::to_string(kStart)},
        {"a read committed", true, false, true, 0, std::to_string(kStart)},
        {"a later reading kept by another", true, true, true, kStart + 900, std::to_string(kStart + 900)},
        {"a real clock", false, true, true, 0, ""},
    };
    SampleSeed seed(SampleSeed::defaultFolder());
    ASSERT_FALSE(seed.read());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempHome home;
        BackendClock clock = c.manual ? BackendClock::manual() : BackendClock();
        Database db(clock);
        ASSERT_FALSE(db.open(home.path() + "/shop.sqlite", seed.version(),
                             [&seed](Database& d) { return seed.fill(d); }));
        if (c.keptByAnother != 0) {
            ASSERT_FALSE(db.run("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
                                {std::string(Database::kClockSetting), std::to_string(c.keptByAnother)}));
        }
        clock.advance(kMoved);
        const auto error = db.transaction([&]() -> std::optional<Error> {
            if (c.changes) {
                if (auto failed = db.run("UPDATE goods SET stock = stock - 1 WHERE productId = 'P100101'"))
                    return failed;
            } else {
                db.query("SELECT stock FROM goods WHERE productId = 'P100101'");
            }
            if (!c.commits)
                return Error{"test", 1, "undone"};
            return std::nullopt;
        });
        EXPECT_EQ(!error, c.commits) << (error ? error->description : "");
        EXPECT_EQ(db.setting(Database::kClockSetting), c.kept);
    }
}

}  // namespace
}  // namespace vomo::tools
