#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"
#include "tools/backend/WriteTurn.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vomo::tools {

class BackendClock;

/// One value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// The sample back end's SQLite database: one file in the data folder, filled from the seed the first time
/// it is opened, in write-ahead-log mode with foreign keys enforced.
///
/// Several threads use it at once through connections of their own: a thread that holds a `Lease` works on
/// one of a small pool of connections (a request's worker), any other thread on the database's own
/// connection (start-up, the driver's look into the outbox, tests). Readers never wait for each other; a
/// writer takes SQLite's write lock, and waits for it while another holds it: the writers of this process
/// in line (`WriteTurn`), each woken as the one before it is done. A request's waits are bounded together
/// (`WaitLimit`); any other thread waits up to a busy timeout for each. A reading transaction whose first
/// write finds another writer at work or in line is refused at once, as SQLite refuses it (`contended`);
/// on a reader's connection (see `Lease`), so is one that finds the write lock held by another process.
/// Each connection prepares a statement once and reuses it.
///
/// Statements can use two functions of the back end's clock: `clock_now()` (seconds since 1970) and
/// `shop_time(t)` (the reading as "2026-05-20 10:30:00" in the shops' time zone).
///
/// On a manual clock, every transaction that changed rows keeps the clock's reading in the settings
/// (`kClockSetting`) as it commits, in the same transaction, when the clock has moved past the reading
/// kept: whatever is stored was stored at or before the reading kept, also when the process is killed
/// before it stops, and a rollback undoes the reading with the rest. It holds the write turn and lock by
/// then, so the reading waits for nothing; a transaction that only read writes nothing.
class Database {
  public:
    using Fill = std::function<std::optional<platform::foundation::Error>(Database&)>;

    /// The settings key of a manual clock's reading, seconds since 1970 as text: the back end goes on from
    /// it when it starts on the same file again.
    static constexpr const char* kClockSetting = "clock.manual";

    /// The clock must outlive the database.
    explicit Database(const BackendClock& clock);
    ~Database();

    struct Connection;

    /// One of the pooled connections, held by the calling thread for the lease's life: every statement the
    /// thread runs on this database goes through it. A lease waits while every pooled connection is held,
    /// so the pool's size is how many requests work on the database at once. Within a lease the thread
    /// already holds, a second one changes nothing.
    ///
    /// A `writer` lease is for work that will write: it waits for the write turn first, holding no
    /// connection meanwhile, and then works on the one connection kept for the turn's holder, holding the
    /// turn to the lease's end. With a pool of two or more, that connection is one of the pool's (the
    /// others serve the rest), so writers in line never keep readers from a connection; with a pool of
    /// one, a writer lease is an ordinary one.
    ///
    /// With a pool of two or more, the other connections are the readers', and none of them ever waits
    /// for a write: not for the write turn, and not for SQLite's write lock, which another process (a
    /// backup, sqlite3 in a shell) may hold unknown to the turn. A write outside a transaction on a
    /// reader's lease gives the connection back first, waits for the turn holding none, and the lease goes
    /// on as a writer lease to its end (or, when the turn did not come while the thread may wait, on a
    /// reader's connection again, the write refused). A write inside a reading transaction is refused at
    /// once (`contended`) while the turn or the lock is another's, to be run again as a writer. So however
    /// many writes wait, and whoever holds the lock, a read waits for a connection only while reads hold
    /// them all.
    class Lease {
      public:
        explicit Lease(Database& db, bool writer = false);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

      private:
        friend class Database;

        void hold(Connection* connection);
        void leasePooled();
        void leaseWriter();
        /// Gives the reader's connection back and goes on as a writer's lease once the turn comes, or on a
        /// reader's connection again when it did not come while the thread may wait.
        void becomeWriter();
        void giveBack();

        Database& db_;
        Connection* connection_ = nullptr;
        bool writer_ = false;
        /// A reader's lease that became a writer's copies the log at its end itself (`asWriter` does so
        /// for its own leases once it has handed its line on).
        bool copiesAtEnd_ = false;
    };

    /// The bound on the waits of the calling thread's request, from its making to its end, and on those of
    /// the request's work that `asWriter` runs on another thread. Each wait for a write (for the write
    /// turn, in `asWriter`'s line, for SQLite's lock) gives up at the request's deadline (`setWriteWaits`
    /// from the limit's making); at once when as many requests already wait for writes as may (the other
    /// connections are kept for reads); and at once, as every wait, while the database refuses waits
    /// (`refuseWaits`). What gave up waiting failed (`waitGaveUp`), to be answered as refused. A thread
    /// without a limit waits up to a busy timeout for the turn and for the lock, and in `asWriter`'s line
    /// as long as the writers before it take.
    class WaitLimit {
      public:
        explicit WaitLimit(Database& db);
        ~WaitLimit();
        WaitLimit(const WaitLimit&) = delete;
        WaitLimit& operator=(const WaitLimit&) = delete;

      private:
        friend class Database;

        Database& db_;
        std::chrono::steady_clock::time_point deadline_;
        WaitLimit* outer_;
        bool gaveUp_ = false;
        /// Whether it is counted among the requests that wait for writes (from its first such wait to its
        /// end: its connection and thread stay taken meanwhile).
        bool counted_ = false;
    };

    /// How long a request may wait for its writes in all, and how many requests may wait for writes at
    /// once (a part of the connections, so that reads always find one); set before the first request.
    void setWriteWaits(std::chrono::milliseconds most, std::size_t mostWaiting);
    /// How long a thread outside a request waits for the write turn and for SQLite's lock (5 s); set before
    /// the first wait. Tests make it long, so that a wait a request's bound ends is told from it on a machine
    /// however loaded.
    void setPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    /// While on, nothing waits for the write turn or for a lock: the waits under way give up now, and those
    /// to come at once (a turn or lock that is free is still taken). For a back end that stops while
    /// another process holds the lock.
    void refuseWaits(bool on);
    /// Whether a wait of the calling thread's request gave up (see `WaitLimit`).
    bool waitGaveUp() const;
    /// How many requests wait for writes, or waited and are at work: for tests that wait for writes to be
    /// in line.
    std::size_t writersWaiting() const { return waitingWriters_.load(); }

    /// Runs `work` as a writer lease would, in the order writers asked, on the calling thread or on the
    /// thread of the writer before it. With a pool of two or more, the first writer to come holds the
    /// write turn and, its own work done, runs the work of the writers that lined up meanwhile (a bounded
    /// number, then the first still in line takes over), each woken only when its work is done: the turn
    /// is never idle while the next writer waits to be woken and scheduled, which took longer than a
    /// write itself on a busy machine. `work` may run on another thread: it must not depend on the
    /// calling thread (its own lease included: it runs on the writer's; its request's `WaitLimit` goes
    /// with it). What it throws is rethrown here. False when it gave up waiting in line (see
    /// `WaitLimit`): `work` has not run.
    bool asWriter(const std::function<void()>& work);

    /// How many pooled connections there are at most (at least one); set before the first lease.
    void setPoolSize(std::size_t connections);
    std::size_t poolSize() const { return poolSize_; }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens (creating) `file`. A file made from another seed version (or none) is made anew: `fill` runs
    /// in one transaction and the version is recorded; a fill that fails leaves no file behind.
    std::optional<platform::foundation::Error> open(const std::string& file, const std::string& seedVersion,
                                                    const Fill& fill);
    void close();

    /// Runs `work` in one write transaction: committed when it returns no error, rolled back otherwise (and
    /// when it throws). The database is whole either way, also when the process dies in the middle. Inside
    /// a transaction already open (a request's), `work` becomes a part of it that is undone on its own.
    std::optional<platform::foundation::Error> transaction(
        const std::function<std::optional<platform::foundation::Error>()>& work);
    /// `transaction`, when the write turn and SQLite's lock can be had at once; else it waits for neither
    /// and changes nothing, and the error says so (`busy`). Inside a transaction already open, as
    /// `transaction`.
    std::optional<platform::foundation::Error> tryTransaction(
        const std::function<std::optional<platform::foundation::Error>()>& work);
    /// Whether `error` is another's write lock or write turn: nothing was wrong but the moment.
    static bool busy(const platform::foundation::Error& error);

    /// Runs a script of several statements (the seed's SQL files).
    std::optional<platform::foundation::Error> runScript(const std::string& sql);
    /// Runs a statement with parameters; `changes`, when given, receives the number of rows it changed.
    std::optional<platform::foundation::Error> run(const std::string& sql,
                                                   const std::vector<SqlValue>& args = {},
                                                   int* changes = nullptr);
    /// Runs a query and returns its rows as JSON objects keyed by column name (integers and reals as
    /// numbers, text as text, NULL as null). An error gives an empty array and is logged.
    nlohmann::json query(const std::string& sql, const std::vector<SqlValue>& args = {});
    /// The first row of `query`, or null.
    nlohmann::json queryOne(const std::string& sql, const std::vector<SqlValue>& args = {});
    /// The text stored under `key` in the settings table; empty when there is none.
    std::string setting(const std::string& key);
    std::int64_t lastInsertId() const;

    /// The first statement of `run` that failed since `forgetFailedWrite`, on the calling thread's
    /// connection: a write that did not happen (a full disk, a read-only file) even where its caller did
    /// not look at the result.
    const std::optional<platform::foundation::Error>& failedWrite() const;
    /// Whether a statement since `forgetFailedWrite` was turned away by another connection's lock (a
    /// reading transaction that could not become a writing one): what it answered is not to be trusted,
    /// and the work is to be done again holding the write lock from its start.
    bool contended() const;
    /// Whether the calling thread's connection is in a transaction that writes (it holds the write turn).
    bool writing() const;
    void forgetFailedWrite();
    /// Whether the file cannot be written (opened read-only, or refusing a write lock); the reason.
    std::optional<platform::foundation::Error> writeProblem();

    /// Makes every connection refuse writes ("PRAGMA query_only"), or write again: for tests that take the
    /// disk away from under a running back end.
    void setQueryOnly(bool on);

    /// Copies the write-ahead log into the database file when it has grown long since the last copy, on a
    /// connection of its own: called by whoever has just passed the write turn (or handed on the line of
    /// `asWriter`), and by a reader's lease as it ends, so that no writer waits for the copy's disk syncs.
    /// A copy that leaves the log long makes it start over, holding the writers off with the write turn:
    /// `mayWait` (a writer) waits for the turn as long as the thread may; a reader takes it only when it is
    /// free, else leaves the start-over due for whoever passes the turn next.
    void checkpointIfDue(bool mayWait);
    /// How many times the log has been copied so far.
    std::size_t logCopies() const { return logCopies_.load(std::memory_order_relaxed); }
    /// How many times a copy made the log start over: it held the writers off until no reader was left in
    /// the log, so that the next writer starts it from its beginning (see `checkpointIfDue`).
    std::size_t logRestartsMade() const { return logRestartsMade_.load(std::memory_order_relaxed); }
    /// How many times SQLite started the log over by itself: at a commit after a copy had taken in the whole
    /// log, with no reader left in it.
    std::size_t logRestartsBySqlite() const { return logRestartsBySqlite_.load(std::memory_order_relaxed); }

    const BackendClock& clock() const { return clock_; }
    /// Sees every statement `run` is about to run, and every copy of the log as the statement that makes
    /// the same copy ("PRAGMA wal_checkpoint(PASSIVE)", then "PRAGMA wal_checkpoint(RESTART)" once the
    /// writers are held off for the log to start over): for logging, and for tests that stop the process in
    /// the middle of a transaction or end their readers while the writers are held off.
    void setTrace(std::function<void(const std::string& sql)> trace) { trace_ = std::move(trace); }

  private:
    std::optional<platform::foundation::Error> openFile(const std::string& file);
    std::unique_ptr<Connection> connect(int threading, std::optional<platform::foundation::Error>& error);
    /// The calling thread's leased connection, else the database's own.
    Connection* connection() const;
    /// The calling thread's connection for `sql`: a reader's lease whose statement writes outside a
    /// transaction first becomes a writer's (see `Lease`).
    Connection* connectionFor(const std::string& sql);
    /// Whether `c` is a reader's leased connection in no transaction: one that would wait for the turn.
    static bool readerOutsideTransaction(const Connection* c);
    /// Takes the write turn for a statement that writes (or begins a writing transaction), unless the
    /// connection holds it already; false when it is refused.
    bool takeWriteTurn(Connection& c, sqlite3_stmt* stmt);
    /// Takes the write turn, waiting as long as the calling thread may.
    bool takeTurn();
    /// Until when the calling thread may wait (`fallback` without a `WaitLimit`); nullopt when it may not
    /// wait at all. A wait `forWrite` counts its request among those that wait for writes.
    std::optional<std::chrono::steady_clock::time_point> waitUntil(
        bool forWrite, std::chrono::steady_clock::time_point fallback);
    /// Marks the calling thread's request as one whose wait gave up.
    void gaveUp() const;
    /// Keeps a manual clock's reading in the transaction that `c` is about to commit, where that transaction
    /// changed rows and the clock has moved past the reading kept; `kept` receives the reading written (or
    /// is left alone). An error leaves the transaction to be undone.
    std::optional<platform::foundation::Error> keepClockReading(Connection& c,
                                                                std::optional<std::int64_t>& kept);
    /// SQLite's word that another connection holds a lock a statement needs: whether to try again.
    static int lockTaken(void* connection, int tries);
    static void removeFiles(const std::string& file);
    /// SQLite's word after each commit: how many pages the log holds.
    static int logGrew(void* self, sqlite3* handle, const char* name, int pages);

    const BackendClock& clock_;
    std::string file_;
    std::unique_ptr<Connection> own_;
    std::function<void(const std::string&)> trace_;
    std::atomic<bool> queryOnly_{false};
    std::chrono::milliseconds writeWait_{10000};
    std::chrono::milliseconds patience_;
    std::size_t mostWaitingWriters_ = SIZE_MAX;
    std::atomic<std::size_t> waitingWriters_{0};
    std::atomic<bool> refusingWaits_{false};
    /// The manual clock's reading this database last committed (the least value before the first): a commit
    /// keeps the reading again only once the clock has moved past it.
    std::atomic<std::int64_t> clockKept_{INT64_MIN};

    WriteTurn writeTurn_;
    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<std::unique_ptr<Connection>> pool_;
    std::vector<Connection*> idle_;
    /// The connection of the write turn's holder (see `Lease`); only that holder touches it.
    std::unique_ptr<Connection> writer_;
    std::size_t poolSize_ = 1;
    std::size_t opening_ = 0;

    std::atomic<bool> checkpointDue_{false};
    /// A copy left the log long, and the start-over that follows it has not been tried yet.
    std::atomic<bool> restartDue_{false};
    /// How long the log was at the last copy: the next is due once it has grown as much again.
    std::atomic<int> logPagesCopied_{0};
    std::atomic<std::size_t> logCopies_{0};
    std::atomic<std::size_t> logRestartsMade_{0};
    std::atomic<std::size_t> logRestartsBySqlite_{0};
    std::mutex checkpointMutex_;
    std::unique_ptr<Connection> checkpointer_;

    /// The writers lined up for `asWriter`'s current runner, first come first.
    struct WriterWork;
    void runWriterWork(WriterWork& job);
    std::mutex writersMutex_;
    std::deque<WriterWork*> writers_;
    bool writerRunning_ = false;
};

/// A text column of a row that `Database::query` returned (or a text member of a record built from one):
/// the text, or empty for NULL and for a value of any other type.
std::string text(const nlohmann::json& column);

}  // namespace vomo::tools
