#include "tools/backend/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/tools/backend/OutsideWriter.h"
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

TEST_F(DatabaseTest, EveryWaitOfARequestForItsWriteEndsAtItsDeadlineOrWhenWaitsAreRefused) {
    db.setPoolSize(2);
    // Whatever bound a wait ignored, it would last a minute: one that ends, ends for its own bound, on a
    // machine however loaded.
    constexpr std::chrono::milliseconds kLong{60000};
    db.setPatience(kLong);
    ASSERT_FALSE(db.run("CREATE TABLE marks (n INTEGER)"));
    /// What a write waits for, held on a thread of its own until the holding ends.
    struct Holding {
        std::latch held{1};
        std::latch release{1};
        std::thread thread;
        ~Holding() {
            release.count_down();
            if (thread.joinable())
                thread.join();
        }
    };
    const std::function<void(Holding&)> lock = [this](Holding& h) {
        h.thread = std::thread([this, &h] {
            sqlite3* outside = nullptr;
            EXPECT_EQ(sqlite3_open_v2(file.c_str(), &outside, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            h.held.count_down();
            h.release.wait();
            sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(outside);
        });
    };
    const std::function<void(Holding&)> turn = [this](Holding& h) {
        h.thread = std::thread([this, &h] {
            const Database::Lease writer(db, true);
            h.held.count_down();
            h.release.wait();
        });
    };
    const std::function<void(Holding&)> line = [this](Holding& h) {
        h.thread = std::thread([this, &h] {
            db.asWriter([&h] {
                h.held.count_down();
                h.release.wait();
            });
        });
    };
    struct Case {
        const char* what;
        std::function<void(Holding&)> hold;
        std::chrono::milliseconds deadline;
        /// Whether waits are refused once the write waits, as when the back end stops.
        bool refused;
    };
    constexpr std::chrono::milliseconds kShort{200};
    const std::vector<Case> cases = {
        {"the write lock of another process", lock, kShort, false},
        {"the write turn of another writer", turn, kShort, false},
        {"the writers' line", line, kShort, false},
        {"the write lock of another process, waits refused", lock, kLong, true},
        {"the write turn of another writer, waits refused", turn, kLong, true},
        {"the writers' line, waits refused", line, kLong, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.setWriteWaits(c.deadline, 100);
        Holding holding;
        c.hold(holding);
        holding.held.wait();
        bool gaveUp = false;
        bool failed = false;
        const auto start = std::chrono::steady_clock::now();
        std::thread request([&] {
            const Database::WaitLimit limit(db);
            const bool ran = db.asWriter([&] {
                failed = db.transaction([&] { return db.run("INSERT INTO marks VALUES (1)"); }).has_value();
            });
            failed = failed || !ran;
            gaveUp = db.waitGaveUp();
        });
        if (c.refused) {
            const auto bound = start + std::chrono::seconds(30);
            while (db.writersWaiting() == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::yield();
            EXPECT_EQ(db.writersWaiting(), 1U);
            db.refuseWaits(true);
        }
        request.join();
        // Well within the patience of a wait without a bound, and the long deadline.
        EXPECT_LT(std::chrono::steady_clock::now() - start, kLong / 2);
        db.refuseWaits(false);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(gaveUp);
        EXPECT_EQ(db.writersWaiting(), 0U) << "counted while its request lasts";
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM marks"), 0);
}

TEST_F(DatabaseTest, AWriterRefusedItsWaitAnswersAtOnceAndLeavesTheLineToTheNext) {
    db.setPoolSize(4);
    ASSERT_FALSE(db.run("CREATE TABLE marks (writer TEXT)"));
    // One request may wait for a write: the one in line is it, and the one at work, meeting the lock of
    // another process, is refused its wait.
    db.setWriteWaits(std::chrono::seconds(60), 1);
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &outside, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::latch firstAtWork(1);
    const auto write = [&](const char* who, bool& failed) {
        const Database::WaitLimit limit(db);
        const bool ran = db.asWriter([&] {
            if (std::string(who) == "first") {
                // Begins once the next waits in line behind it.
                firstAtWork.count_down();
                while (db.writersWaiting() == 0)
                    std::this_thread::yield();
            }
            failed = db.transaction([&] {
                           return db.run("INSERT INTO marks VALUES (?)", {std::string(who)});
                       }).has_value();
        });
        failed = failed || !ran;
    };
    bool firstFailed = false;
    bool nextFailed = false;
    std::atomic<bool> firstAnswered{false};
    std::thread first([&] {
        write("first", firstFailed);
        firstAnswered = true;
    });
    // The next comes once the first holds the writers' line.
    firstAtWork.wait();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::thread next([&] { write("next", nextFailed); });
    while (!firstAnswered && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_TRUE(firstAnswered.load()) << "answered while the one it would have run waits for the lock";
    sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outside);
    first.join();
    next.join();
    EXPECT_TRUE(firstFailed);
    EXPECT_FALSE(nextFailed) << "the next in line waits within its own time, and the lock goes";
    EXPECT_EQ(number("SELECT COUNT(*) FROM marks WHERE writer = 'next'"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM marks"), 1);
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
    ASSERT_FALSE(db.run("CREATE TABLE bulk (filler BLOB)"));
    // Steady requests, in lockstep: before every commit a reader takes a view, and it ends only after the
    // commit. SQLite starts the log over by itself only once a copy has taken in the whole log and no
    // reader reads from it; a copy takes in only what every open view holds, and here each copy (made by
    // the commit's writer) meets a view from before that commit, so SQLite alone never can. Only a copy
    // that holds the writers off while the readers of older views finish can: the reader of each step ends
    // then, when the copier is about to wait for it, or else after the commit.
    constexpr int kCommits = 16;
    constexpr std::int64_t kRows = 250;  // a page or more each
    std::binary_semaphore beginRead{0};
    std::binary_semaphore readBegun{0};
    std::binary_semaphore endRead{0};
    std::binary_semaphore readEnded{0};
    std::thread reader([&] {
        const Database::Lease lease(db);
        for (int step = 0; step < kCommits; ++step) {
            beginRead.acquire();
            EXPECT_FALSE(db.run("BEGIN"));
            EXPECT_EQ(number("SELECT IFNULL(MAX(rowid), 0) FROM bulk"), step * kRows) << "a view before it";
            readBegun.release();
            endRead.acquire();
            EXPECT_FALSE(db.run("COMMIT"));
            readEnded.release();
        }
    });
    // Whether the reader holds its view while this thread commits. A copy made by another thread (the
    // reader's lease makes one as it ends) leaves the reader alone.
    std::atomic<bool> reading{false};
    const auto endTheRead = [&] {
        reading = false;
        endRead.release();
        readEnded.acquire();
    };
    db.setTrace([&](const std::string& sql) {
        if (sql == "PRAGMA wal_checkpoint(RESTART)" && reading)
            endTheRead();
    });
    const auto copies = db.logCopies();
    const auto made = db.logRestartsMade();
    const auto bySqlite = db.logRestartsBySqlite();
    const auto pageSize = static_cast<std::uintmax_t>(number("PRAGMA page_size"));
    std::uintmax_t longest = 0;
    for (int step = 0; step < kCommits; ++step) {
        beginRead.release();
        readBegun.acquire();
        reading = true;
        EXPECT_FALSE(
            db.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO bulk SELECT zeroblob(4000) FROM n",
                   {kRows}));
        if (reading)
            endTheRead();
        longest = std::max(longest, std::filesystem::file_size(file + "-wal"));
    }
    reader.join();
    db.setTrace(nullptr);
    EXPECT_EQ(db.logRestartsBySqlite(), bySqlite) << "SQLite alone never could";
    // Over 4,000 pages written make a copy due at least three times; each found the log 1,000 pages long.
    EXPECT_GE(db.logCopies() - copies, 3U);
    EXPECT_EQ(db.logRestartsMade() - made, db.logCopies() - copies) << "every copy started the log over";
    // The log (a header, then each page with a header of its own) never held twice the pages of a copy.
    const auto longestPages = (longest - 32) / (pageSize + 24);
    EXPECT_LT(longestPages, 2000U);
}

TEST_F(DatabaseTest, AReadWaitsForNoWriterToStartTheLogOverAndTheNextWriterDoes) {
    // A reader's connection and the writers' beside it; a request may wait for its writes longer than the
    // bound below, so a read that waited for the turn would still wait when the test stops looking.
    db.setPoolSize(2);
    db.setWriteWaits(std::chrono::minutes(3), 8);
    ASSERT_FALSE(db.run("CREATE TABLE bulk (filler BLOB)"));
    std::mutex mutex;
    std::condition_variable changed;
    bool wrote = false;
    bool go = false;
    bool answered = false;
    bool writerDone = false;
    std::vector<std::thread::id> startedOver;
    db.setTrace([&](const std::string& sql) {
        if (sql != "PRAGMA wal_checkpoint(RESTART)")
            return;
        std::lock_guard lock(mutex);
        startedOver.push_back(std::this_thread::get_id());
    });
    const auto made = db.logRestartsMade();
    const auto set = [&](bool& flag) {
        std::lock_guard lock(mutex);
        flag = true;
        changed.notify_all();
    };
    const auto waitFor = [&](const bool& flag, std::chrono::seconds bound) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, bound, [&] { return flag; });
    };
    // The clock's steps a read takes where it can (here, a thousand pages and more) make the log's copy
    // due when its lease ends.
    std::thread reader([&] {
        {
            const Database::WaitLimit limit(db);
            const Database::Lease lease(db);
            EXPECT_FALSE(db.tryTransaction([&] {
                return db.run(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                    "INSERT INTO bulk SELECT zeroblob(4000) FROM n");
            }));
            set(wrote);
            waitFor(go, std::chrono::minutes(5));
        }
        set(answered);
    });
    std::unique_ptr<test::OutsideWriter> outside;
    std::thread writer;
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        set(go);
        if (outside)
            outside->release();
        reader.join();
        if (writer.joinable())
            writer.join();
        db.setTrace(nullptr);
    }};
    ASSERT_TRUE(waitFor(wrote, std::chrono::seconds(60)));
    outside = std::make_unique<test::OutsideWriter>(file);
    ASSERT_TRUE(outside->holding());
    // A writer takes the turn and waits for the lock that another process holds.
    writer = std::thread([&] {
        const Database::WaitLimit limit(db);
        db.asWriter([&] { EXPECT_FALSE(db.run("INSERT INTO bulk VALUES (zeroblob(10))")); });
        set(writerDone);
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (db.writersWaiting() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_EQ(db.writersWaiting(), 1U);

    set(go);
    EXPECT_TRUE(waitFor(answered, std::chrono::seconds(60))) << "the read's lease ends without the turn";
    {
        std::lock_guard lock(mutex);
        EXPECT_FALSE(writerDone) << "while the writer still waits for the lock";
        EXPECT_TRUE(startedOver.empty()) << "the start-over is left for the writer";
    }
    EXPECT_EQ(db.logRestartsMade(), made);

    outside->release();
    ASSERT_TRUE(waitFor(writerDone, std::chrono::seconds(60)));
    const auto writerId = writer.get_id();
    writer.join();
    std::lock_guard lock(mutex);
    ASSERT_EQ(startedOver.size(), 1U) << "left due, not forgotten";
    EXPECT_EQ(startedOver.front(), writerId);
    EXPECT_EQ(db.logRestartsMade(), made + 1);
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
