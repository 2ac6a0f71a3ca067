#include "tools/backend/Database.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <latch>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempHome.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/Checkout.h"
#include "tools/backend/SampleSeed.h"

namespace vomo::tools {
namespace {

/// The sample database opened directly, without a server, on a manual clock.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(seed.read());
        ASSERT_FALSE(open());
    }

    std::optional<platform::foundation::Error> open() {
        return db.open(file, seed.version(), [this](Database& d) { return seed.fill(d); });
    }

    std::int64_t number(const std::string& sql) {
        auto row = db.queryOne(sql);
        return row.is_object() ? row.begin()->get<std::int64_t>() : -1;
    }

    test::TempHome home;
    std::string file = home.path() + "/shop.sqlite";
    SampleSeed seed{SampleSeed::defaultFolder()};
    BackendClock clock = BackendClock::manual();
    Database db{clock};
};

TEST_F(DatabaseTest, RunsInWriteAheadLogModeWithForeignKeysEnforced) {
    EXPECT_EQ(db.queryOne("PRAGMA journal_mode")["journal_mode"], "wal");
    EXPECT_TRUE(db.run("INSERT INTO cart_items (memberId, prodNo, num) VALUES (1, 'P-none', 1)"))
        << "a cart line of goods that do not exist";
    EXPECT_TRUE(db.run("UPDATE goods SET stock = -1 WHERE productId = 'P100101'"))
        << "stock never goes negative";
    EXPECT_TRUE(db.run(
        "INSERT INTO order_items (orderNo, productId, quantity, price) VALUES ('none', 'P100101', 1, 1)"));
}

TEST_F(DatabaseTest, AReaderWhoseWriteFindsAWriterAtWorkIsRefusedAndSucceedsWhenRunAgain) {
    db.setPoolSize(2);
    const auto stock = number("SELECT stock FROM goods WHERE productId = 'P100101'");
    ASSERT_NE(stock, 7);
    std::latch writing(1);
    std::latch readerRefused(1);
    std::thread writer([&] {
        const Database::Lease lease(db, true);
        // Failures here are expected, not asserted: the reader waits for this thread's signals.
        EXPECT_FALSE(db.run("BEGIN IMMEDIATE"));
        EXPECT_FALSE(db.run("UPDATE goods SET stock = 7 WHERE productId = 'P100101'"));
        writing.count_down();
        readerRefused.wait();
        EXPECT_FALSE(db.run("COMMIT"));
    });
    {
        const Database::Lease lease(db);
        writing.wait();
        db.forgetFailedWrite();
        ASSERT_FALSE(db.run("BEGIN"));
        EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock)
            << "reads do not wait";
        EXPECT_TRUE(db.run("UPDATE goods SET stock = stock - 1 WHERE productId = 'P100101'"));
        EXPECT_TRUE(db.contended()) << "refused at once, to be run again";
        db.run("ROLLBACK");
        readerRefused.count_down();
        writer.join();
        db.forgetFailedWrite();
        // Run again, writing from its start: it waits for nobody now and sees the writer's commit.
        ASSERT_FALSE(db.run("BEGIN IMMEDIATE"));
        EXPECT_FALSE(db.run("UPDATE goods SET stock = stock - 1 WHERE productId = 'P100101'"));
        EXPECT_FALSE(db.run("COMMIT"));
        EXPECT_FALSE(db.contended());
    }
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), 6);
}

TEST_F(DatabaseTest, WritersRunOneAtATimeEachWithItsOwnOutcome) {
    db.setPoolSize(4);
    ASSERT_FALSE(db.run("CREATE TABLE marks (writer INTEGER PRIMARY KEY)"));
    constexpr int kWriters = 12;
    constexpr int kThrows = 3;
    constexpr int kLeavesItOpen = 5;
    std::atomic<int> atWork{0};
    std::atomic<int> overlaps{0};
    std::latch othersCame(kWriters - 1);
    std::vector<int> threw(kWriters, 0);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            if (w > 0)
                othersCame.count_down();
            try {
                db.asWriter([&, w] {
                    if (atWork.fetch_add(1) != 0)
                        ++overlaps;
                    // The first holds the turn while the others come, so that they line up behind it.
                    if (w == 0)
                        othersCame.wait();
                    EXPECT_FALSE(db.run("BEGIN IMMEDIATE")) << w;
                    EXPECT_FALSE(db.run("INSERT INTO marks (writer) VALUES (?)", {std::int64_t{w}})) << w;
                    atWork.fetch_sub(1);
                    if (w == kThrows)
                        throw std::runtime_error("refused");
                    if (w != kLeavesItOpen) {
                        EXPECT_FALSE(db.run("COMMIT")) << w;
                    }
                });
            } catch (const std::runtime_error&) {
                threw[static_cast<std::size_t>(w)] = 1;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0) << "never two writers at once";
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(threw[static_cast<std::size_t>(w)], w == kThrows ? 1 : 0)
            << "only its own caller hears of it";
    // A writer that threw or left its transaction open is undone, and the writers after it are not.
    EXPECT_EQ(number("SELECT COUNT(*) FROM marks"), kWriters - 2);
    EXPECT_EQ(number("SELECT COUNT(*) FROM marks WHERE writer IN (3, 5)"), 0);
}

TEST_F(DatabaseTest, TheLogIsCopiedIntoTheFileOnceItHasGrown) {
    // SQLite's own copying is off; the back end makes the copy after a writer is done.
    const auto before = std::filesystem::file_size(file);
    ASSERT_FALSE(db.run("CREATE TABLE bulk (filler BLOB)"));
    ASSERT_FALSE(
        db.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
               "INSERT INTO bulk SELECT zeroblob(4000) FROM n"));
    EXPECT_GE(std::filesystem::file_size(file), before + 2000 * 4000);
}

TEST_F(DatabaseTest, ALogKeptLongByAReaderIsCopiedOnlyOnceItHasGrownAsMuchAgain) {
    ASSERT_FALSE(db.run("CREATE TABLE bulk (filler BLOB)"));
    const auto bulk = [this](std::int64_t rows) {
        return db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO bulk SELECT zeroblob(4000) FROM n",
            {rows});
    };
    // A reader in the middle of a transaction keeps SQLite from starting the log over.
    std::latch reading(1);
    std::latch done(1);
    std::thread reader([&] {
        const Database::Lease lease(db);
        EXPECT_FALSE(db.run("BEGIN"));
        EXPECT_EQ(number("SELECT COUNT(*) FROM bulk"), 0);
        reading.count_down();
        done.wait();
        db.run("ROLLBACK");
    });
    reading.wait();
    ASSERT_FALSE(bulk(1100));
    const auto copies = db.logCopies();
    EXPECT_GE(copies, 1U);
    for (int i = 0; i < 20; ++i)
        ASSERT_FALSE(db.run("INSERT INTO bulk VALUES (zeroblob(10))"));
    EXPECT_EQ(db.logCopies(), copies) << "a short commit to a long log copies nothing";
    ASSERT_FALSE(bulk(1100));
    EXPECT_EQ(db.logCopies(), copies + 1) << "copied again once it has grown as much again";
    done.count_down();
    reader.join();
}

TEST_F(DatabaseTest, ALogReadFromWithoutPauseStillStartsOver) {
    db.setPoolSize(4);
    ASSERT_FALSE(db.run("CREATE TABLE bulk (filler BLOB)"));
    // Readers one after another without a pause: at each commit some reader still holds a view from before
    // it, which kept SQLite from ever starting the log over. Each reads the same 200 pages, as a request
    // reads a bounded page: a read that grew with the table (a count of every row) lasted longer than the
    // writers are held off for the log to start over once sixteen test programs shared six cores, and every
    // start-over of a run lost to it.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const Database::Lease lease(db);
                db.run("BEGIN");
                db.queryOne("SELECT COUNT(*) FROM (SELECT filler FROM bulk LIMIT 200)");
                db.run("COMMIT");
                ++reads;
            }
        });
    }
    std::uintmax_t longest = 0;
    for (int i = 0; i < 32; ++i) {
        ASSERT_FALSE(
            db.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                   "INSERT INTO bulk SELECT zeroblob(4000) FROM n"));
        longest = std::max(longest, std::filesystem::file_size(file + "-wal"));
    }
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_GE(db.logRestarts(), 1U);
    // 8,000 pages were written; a log that never starts over holds every one of them. It holds the 1,000
    // that make a copy due, more when readers put off their core kept it from starting over for a few
    // copies (a loaded machine: 5,100 pages seen with eight test programs on eight cores; under the
    // sanitizers there, the copies' own restarts all lost to the readers and the log started over by
    // itself).
    EXPECT_LT(longest, 8000U * 4096U);
}

TEST_F(DatabaseTest, AFileOfAnotherSeedIsMadeAnew) {
    ASSERT_FALSE(db.run("INSERT INTO settings (key, value) VALUES ('mine', 'kept')"));
    db.close();
    ASSERT_FALSE(open());
    EXPECT_EQ(db.queryOne("SELECT value FROM settings WHERE key = 'mine'")["value"], "kept") << "same seed";
    ASSERT_FALSE(db.run("UPDATE settings SET value = 'older' WHERE key = 'seed.version'"));
    db.close();
    ASSERT_FALSE(open());
    EXPECT_TRUE(db.queryOne("SELECT value FROM settings WHERE key = 'mine'").is_null());
    EXPECT_EQ(number("SELECT COUNT(*) FROM goods"), 160);
}

TEST_F(DatabaseTest, ATransactionThatFailsOrThrowsLeavesNothingBehind) {
    auto failed = db.transaction([&]() -> std::optional<platform::foundation::Error> {
        db.run("UPDATE goods SET stock = 0");
        return platform::foundation::Error{"test", 1, "no"};
    });
    EXPECT_TRUE(failed);
    EXPECT_THROW(db.transaction([&]() -> std::optional<platform::foundation::Error> {
        db.run("UPDATE goods SET stock = 0");
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(number("SELECT COUNT(*) FROM goods WHERE stock = 0"), 9) << "the seed's sold-out goods only";
}

TEST_F(DatabaseTest, ABackEndKilledInTheMiddleOfACommitRestartsWithTheOrderAbsent) {
    std::string problem;
    const auto orderNo = Checkout::confirm(db, 1, "1001", problem);
    ASSERT_FALSE(orderNo.empty()) << problem;
    const auto stock = number("SELECT stock FROM goods WHERE productId = 'P100101'");
    Checkout::Commit commit;
    commit.outletId = "1001";
    commit.contactName = "李青禾";
    commit.cellphone = "13800138000";
    commit.address = "国贸中心 A座1201";
    db.close();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The stock is taken; the process dies before the cart and the order are written.
        BackendClock childClock = BackendClock::manual();
        Database again(childClock);
        if (again.open(file, seed.version(), [](Database&) { return std::nullopt; }))
            _exit(2);
        again.setTrace([](const std::string& sql) {
            if (sql.rfind("DELETE FROM cart_items", 0) == 0)
                _exit(9);
        });
        Checkout::commit(again, 1, commit);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "died in the middle of the commit";

    ASSERT_FALSE(open());
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock);
    EXPECT_EQ(number("SELECT committed FROM orders WHERE orderNo = '" + orderNo + "'"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM cart_items WHERE memberId = 1"), 10);

    auto result = Checkout::commit(db, 1, commit);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << std::get<Pricing::Refusal>(result).msg;
    EXPECT_EQ(number("SELECT committed FROM orders WHERE orderNo = '" + orderNo + "'"), 1) << "whole now";
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock - 2);
}

}  // namespace
}  // namespace vomo::tools
