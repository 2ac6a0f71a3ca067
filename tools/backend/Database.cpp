#include "tools/backend/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/foundation/Log.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

using platform::foundation::Error;

/// One SQLite connection and what belongs to it alone: its prepared statements, the failures and lock
/// conflicts its statements met, and how deep its savepoints go.
struct Database::Connection {
    sqlite3* handle = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    std::optional<Error> failedWrite;
    bool contended = false;
    int savepoints = 0;
    /// Whether this connection holds the process's write turn, from its first write to its transaction's
    /// end, or for a writer lease's whole life (`turnForLease`).
    bool holdsTurn = false;
    bool turnForLease = false;
    /// Whether it refuses writes ("PRAGMA query_only").
    bool queryOnly = false;
    /// Whether it is one of the pool's, given back by its lease at the lease's end.
    bool pooled = false;
    /// Whether it is one of the readers' connections, beside the writers' own (a pool of two or more): it
    /// never waits for another's write lock (see `Lease`).
    bool reader = false;
    /// Whether its statement now waits for a lock another connection holds (`Database::lockTaken`).
    bool waitsForLock = true;
    /// SQLite's count of the rows it changed when its transaction began: its transaction changed rows
    /// where the count has grown since.
    sqlite3_int64 changesAtBegin = 0;
    Database* owner = nullptr;

    ~Connection() {
        for (auto& [sql, stmt] : statements)
            sqlite3_finalize(stmt);
        sqlite3_close(handle);
    }
};

namespace {

constexpr const char* kDomain = "VomoBackendDatabase";
/// How long a thread outside a request waits for the write turn or lock, unless told otherwise
/// (`setPatience`): long enough for every writer of a burst to get its turn; a writer holds the lock for one
/// request.
constexpr std::chrono::milliseconds kBusyTimeout{5000};
/// Statements built from a varying number of parts would otherwise pile up.
constexpr std::size_t kMostCachedStatements = 512;
/// SQLite's own default for copying the log into the database file.
constexpr int kLogPagesBeforeCopy = 1000;
/// How long the writers are held off at most for the log to start over.
constexpr int kLogRestartPatienceMs = 100;
/// How many other writers' work one runner does before the next in line takes over: enough for the wake-up
/// of the next runner to be rare, few enough that the runner's own reply does not wait long.
constexpr int kMostWritersRunForOthers = 16;
/// The sleeps between looks at a lock another process holds, as SQLite's own busy timeout makes them but
/// no longer than 50 ms: a waiter whose time runs out, or whose back end stops, gives up soon after.
constexpr int kLockLooksMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};

/// The connection this thread leased, of which database, and through which lease.
thread_local const Database* leasedFrom = nullptr;
thread_local Database::Connection* leased = nullptr;
thread_local Database::Lease* leaseHeld = nullptr;
/// The bound on the waits of the request the thread works for.
thread_local Database::WaitLimit* limitHeld = nullptr;
/// Whether the thread's statements wait for nothing now (see `Database::tryTransaction`).
thread_local int waitingForNothing = 0;
/// When the thread's statement found a lock taken.
thread_local std::chrono::steady_clock::time_point lockTakenSince;

/// The thread waits for nothing while it lives.
struct WaitForNothing {
    WaitForNothing() { ++waitingForNothing; }
    ~WaitForNothing() { --waitingForNothing; }
    WaitForNothing(const WaitForNothing&) = delete;
    WaitForNothing& operator=(const WaitForNothing&) = delete;
};

/// The patience that lasts until `deadline`.
std::chrono::milliseconds patienceUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

Error sqlError(sqlite3* db, const std::string& what) {
    return Error{kDomain, db ? sqlite3_errcode(db) : SQLITE_ERROR,
                 what + ": " + (db ? sqlite3_errmsg(db) : "no database")};
}

bool isContention(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// A prepared statement for one use: the connection's kept one (reset for the next use when done), or
/// one of its own (finalised when done) while the kept one is in use or the cache is full.
class Statement {
  public:
    Statement(Database::Connection& c, const std::string& sql) {
        auto found = c.statements.find(sql);
        if (found != c.statements.end() && !sqlite3_stmt_busy(found->second)) {
            stmt_ = found->second;
            kept_ = true;
            return;
        }
        if (sqlite3_prepare_v2(c.handle, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            return;
        }
        if (stmt_ && found == c.statements.end() && c.statements.size() < kMostCachedStatements) {
            c.statements.emplace(sql, stmt_);
            kept_ = true;
        }
    }
    ~Statement() {
        if (kept_) {
            // A kept statement left unreset would hold its read transaction open.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;
};

/// Whether the statement writes, or begins a writing transaction.
bool writes(sqlite3_stmt* stmt) {
    return !sqlite3_stmt_readonly(stmt) ||
           std::string_view(sqlite3_sql(stmt)).rfind("BEGIN IMMEDIATE", 0) == 0;
}

/// Whether the statement is to wait for a lock that another connection holds: a reader's connection does
/// not wait for the write lock at all. That lock may be another process's (a backup, sqlite3 in a shell),
/// which this process's write turn knows nothing of: waiting for it, the reader held its connection up to
/// the busy timeout, and a burst of such writes held every reader's connection while reads waited. Refused
/// at once instead, the request is run again as a writer, which waits in the writers' line.
void matchLockWait(Database::Connection& c, bool writes) {
    c.waitsForLock = !(c.reader && writes);
}

/// Gives the write turn back once the connection's transaction has ended (committed, rolled back, or a
/// single statement done), when the statement that may have ended it is reset.
class TurnRelease {
  public:
    TurnRelease(Database& db, WriteTurn& turn, Database::Connection& c) : db_(db), turn_(turn), c_(c) {}
    ~TurnRelease() {
        if (c_.holdsTurn && !c_.turnForLease && sqlite3_get_autocommit(c_.handle)) {
            c_.holdsTurn = false;
            turn_.pass();
            // A copy may wait for the turn: a pooled connection's lease copies once it has given it back.
            if (!c_.pooled)
                db_.checkpointIfDue(true);
        }
    }
    TurnRelease(const TurnRelease&) = delete;
    TurnRelease& operator=(const TurnRelease&) = delete;

  private:
    Database& db_;
    WriteTurn& turn_;
    Database::Connection& c_;
};

/// Makes the connection refuse writes, or write again, as the database says now.
void matchQueryOnly(Database::Connection& c, bool on) {
    if (c.queryOnly == on)
        return;
    c.queryOnly = on;
    sqlite3_exec(c.handle, on ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF", nullptr, nullptr,
                 nullptr);
}

Error lockedError(Database::Connection& c, const std::string& sql) {
    c.contended = true;
    return Error{kDomain, SQLITE_BUSY, sql + ": another request is writing"};
}

bool bindAll(sqlite3_stmt* stmt, const std::vector<SqlValue>& args) {
    int index = 1;
    for (const auto& arg : args) {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(arg)) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (const auto* i = std::get_if<std::int64_t>(&arg)) {
            rc = sqlite3_bind_int64(stmt, index, *i);
        } else if (const auto* d = std::get_if<double>(&arg)) {
            rc = sqlite3_bind_double(stmt, index, *d);
        } else {
            const auto& s = std::get<std::string>(arg);
            rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            return false;
        ++index;
    }
    return true;
}

void clockNow(sqlite3_context* context, int, sqlite3_value**) {
    const auto* clock = static_cast<const BackendClock*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, clock->now());
}

void shopTime(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto text = ShopTime::dateTime(sqlite3_value_int64(args[0]));
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

Database::Lease::Lease(Database& db, bool writer) : db_(db) {
    if (leasedFrom == &db)
        return;
    if (writer && db.poolSize_ >= 2 && db.takeTurn()) {
        leaseWriter();
        return;
    }
    leasePooled();
}

void Database::Lease::hold(Connection* connection) {
    connection_ = connection;
    matchQueryOnly(*connection_, db_.queryOnly_);
    leasedFrom = &db_;
    leased = connection_;
    leaseHeld = this;
}

void Database::Lease::leasePooled() {
    auto& db = db_;
    std::unique_lock lock(db.poolMutex_);
    // With two or more, one of the pool's connections is the writer's.
    const auto shared = db.poolSize_ >= 2 ? db.poolSize_ - 1 : db.poolSize_;
    db.poolFreed_.wait(lock, [&db, shared] {
        return db.file_.empty() || !db.idle_.empty() || db.pool_.size() + db.opening_ < shared;
    });
    if (db.file_.empty())
        return;
    Connection* connection = nullptr;
    if (!db.idle_.empty()) {
        connection = db.idle_.back();
        db.idle_.pop_back();
    } else {
        ++db.opening_;
        lock.unlock();
        std::optional<Error> error;
        auto made = db.connect(SQLITE_OPEN_NOMUTEX, error);
        lock.lock();
        --db.opening_;
        if (!made) {
            // The thread works on the database's own connection instead; the request is not lost.
            platform::foundation::logLine("vomo-backend: " + error->description);
            db.poolFreed_.notify_one();
            return;
        }
        made->pooled = true;
        made->reader = db.poolSize_ >= 2;
        connection = made.get();
        db.pool_.push_back(std::move(made));
    }
    hold(connection);
}

void Database::Lease::leaseWriter() {
    auto& db = db_;
    std::string file;
    {
        std::lock_guard lock(db.poolMutex_);
        file = db.file_;
    }
    if (!file.empty() && !db.writer_) {
        std::optional<Error> error;
        db.writer_ = db.connect(SQLITE_OPEN_NOMUTEX, error);
        if (!db.writer_)
            platform::foundation::logLine("vomo-backend: " + error->description);
    }
    if (file.empty() || !db.writer_) {
        // The thread works on the database's own connection instead; the request is not lost.
        db.writeTurn_.pass();
        return;
    }
    writer_ = true;
    db.writer_->holdsTurn = true;
    db.writer_->turnForLease = true;
    hold(db.writer_.get());
}

void Database::Lease::becomeWriter() {
    // What the reader's statements met so far goes with the thread.
    const auto failedWrite = connection_->failedWrite;
    const bool contended = connection_->contended;
    giveBack();
    if (db_.takeTurn())
        leaseWriter();
    if (connection_)
        copiesAtEnd_ = true;
    else
        leasePooled();  // the turn did not come: the rest of the request (its failure) as a reader's
    if (connection_) {
        connection_->failedWrite = failedWrite;
        connection_->contended = contended;
    }
}

void Database::Lease::giveBack() {
    leasedFrom = nullptr;
    leased = nullptr;
    leaseHeld = nullptr;
    if (connection_->holdsTurn) {
        // A request never leaves a transaction open; should one be, it is undone, not left holding the turn.
        if (!sqlite3_get_autocommit(connection_->handle))
            sqlite3_exec(connection_->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        connection_->holdsTurn = false;
        connection_->turnForLease = false;
        db_.writeTurn_.pass();
    }
    if (!writer_) {
        {
            std::lock_guard lock(db_.poolMutex_);
            db_.idle_.push_back(connection_);
        }
        db_.poolFreed_.notify_one();
    }
    connection_ = nullptr;
    writer_ = false;
}

Database::Lease::~Lease() {
    if (!connection_)
        return;
    // `asWriter` copies the log once it has handed the line on, not before. A reader's lease (one that
    // wrote nothing, or only what it could at once) waits for no turn to copy: its reply would wait too.
    const bool copies = !writer_ || copiesAtEnd_;
    const bool mayWait = writer_;
    giveBack();
    if (copies)
        db_.checkpointIfDue(mayWait);
}

struct Database::WriterWork {
    const std::function<void()>* work = nullptr;
    /// The bound on its request's waits, on whichever thread it runs.
    WaitLimit* limit = nullptr;
    std::exception_ptr failure;
    bool done = false;
    /// Its writer is to run the lined-up work from now on, its own first.
    bool runs = false;
    std::condition_variable woken;
};

void Database::runWriterWork(WriterWork& job) {
    auto* const own = limitHeld;
    limitHeld = job.limit;
    try {
        (*job.work)();
    } catch (...) {
        job.failure = std::current_exception();
    }
    limitHeld = own;
    // Work never leaves a transaction open; should some, it is undone before the next writer's begins.
    if (auto* c = connection()) {
        if (!sqlite3_get_autocommit(c->handle))
            sqlite3_exec(c->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        c->failedWrite.reset();
        c->contended = false;
    }
}

bool Database::asWriter(const std::function<void()>& work) {
    if (leasedFrom == this || poolSize() < 2) {
        const Lease lease(*this, true);
        work();
        return true;
    }
    WriterWork mine;
    mine.work = &work;
    mine.limit = limitHeld && &limitHeld->db_ == this ? limitHeld : nullptr;
    {
        std::unique_lock lock(writersMutex_);
        if (writerRunning_) {
            // A thread outside a request waits in line as long as the writers before it take.
            const auto deadline = waitUntil(true, std::chrono::steady_clock::time_point::max());
            if (!deadline)
                return false;
            writers_.push_back(&mine);
            const auto settled = [&mine] { return mine.done || mine.runs; };
            const auto over = [&] { return settled() || refusingWaits_.load(); };
            if (*deadline == std::chrono::steady_clock::time_point::max())
                mine.woken.wait(lock, over);
            else
                mine.woken.wait_until(lock, *deadline, over);
            if (!settled()) {
                // Still in line, its work is left undone; taken from the line, it is under way, and its own
                // waits are bounded.
                if (const auto it = std::find(writers_.begin(), writers_.end(), &mine);
                    it != writers_.end()) {
                    writers_.erase(it);
                    gaveUp();
                    return false;
                }
                mine.woken.wait(lock, settled);
            }
        } else {
            writerRunning_ = true;
            mine.runs = true;
        }
    }
    if (mine.runs) {
        {
            const Lease lease(*this, true);
            runWriterWork(mine);
            // A runner whose wait gave up (for the turn or the lock: its time ran out, or too many wait) has
            // had its own work refused: it answers now, and the line goes to the next in line, which waits
            // within its own time. Running the line, it would hold its own reply back as long as theirs.
            const bool runsTheLine = writing() && !waitGaveUp();
            for (int ran = 0; runsTheLine && ran < kMostWritersRunForOthers; ++ran) {
                WriterWork* next = nullptr;
                {
                    std::lock_guard lock(writersMutex_);
                    if (writers_.empty())
                        break;
                    next = writers_.front();
                    writers_.pop_front();
                }
                runWriterWork(*next);
                // Woken under the lock: its work lives on its writer's stack, gone once it sees it done.
                std::lock_guard lock(writersMutex_);
                next->done = true;
                next->woken.notify_one();
            }
        }
        {
            std::lock_guard lock(writersMutex_);
            if (writers_.empty()) {
                writerRunning_ = false;
            } else {
                writers_.front()->runs = true;
                writers_.front()->woken.notify_one();
                writers_.pop_front();
            }
        }
        checkpointIfDue(true);
    }
    if (mine.failure)
        std::rethrow_exception(mine.failure);
    return true;
}

Database::Database(const BackendClock& clock) : clock_(clock), patience_(kBusyTimeout) {
    // SQLite counts every allocation under one lock of the whole process unless told not to, before it
    // starts; the back end reads no such count.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

Database::~Database() {
    close();
}

void Database::setPoolSize(std::size_t connections) {
    std::lock_guard lock(poolMutex_);
    poolSize_ = connections == 0 ? 1 : connections;
}

Database::WaitLimit::WaitLimit(Database& db)
    : db_(db), deadline_(std::chrono::steady_clock::now() + db.writeWait_), outer_(limitHeld) {
    limitHeld = this;
}

Database::WaitLimit::~WaitLimit() {
    if (counted_)
        db_.waitingWriters_.fetch_sub(1);
    limitHeld = outer_;
}

void Database::setWriteWaits(std::chrono::milliseconds most, std::size_t mostWaiting) {
    writeWait_ = most;
    mostWaitingWriters_ = mostWaiting;
}

void Database::refuseWaits(bool on) {
    refusingWaits_ = on;
    writeTurn_.refuseWaits(on);
    std::lock_guard lock(writersMutex_);
    for (auto* writer : writers_)
        writer->woken.notify_one();
}

bool Database::waitGaveUp() const {
    return limitHeld && &limitHeld->db_ == this && limitHeld->gaveUp_;
}

void Database::gaveUp() const {
    if (limitHeld && &limitHeld->db_ == this)
        limitHeld->gaveUp_ = true;
}

std::optional<std::chrono::steady_clock::time_point> Database::waitUntil(
    bool forWrite, std::chrono::steady_clock::time_point fallback) {
    if (waitingForNothing > 0)
        return std::nullopt;
    auto* limit = limitHeld && &limitHeld->db_ == this ? limitHeld : nullptr;
    if (refusingWaits_.load()) {
        gaveUp();
        return std::nullopt;
    }
    if (!limit)
        return fallback;
    if (limit->gaveUp_ || std::chrono::steady_clock::now() >= limit->deadline_) {
        limit->gaveUp_ = true;
        return std::nullopt;
    }
    // A request that would wait for a write beyond the share of the connections kept for writes is
    // refused at once: however many writes come, reads find a connection and a thread.
    if (forWrite && !limit->counted_) {
        if (waitingWriters_.fetch_add(1) >= mostWaitingWriters_) {
            waitingWriters_.fetch_sub(1);
            limit->gaveUp_ = true;
            return std::nullopt;
        }
        limit->counted_ = true;
    }
    return limit->deadline_;
}

bool Database::takeTurn() {
    if (writeTurn_.tryTake())
        return true;
    const auto deadline = waitUntil(true, std::chrono::steady_clock::now() + patience_);
    if (!deadline)
        return false;
    if (writeTurn_.take(patienceUntil(*deadline)))
        return true;
    gaveUp();
    return false;
}

/// Outside a transaction it waits its turn; a reading transaction that would go on to write takes it only
/// when nobody holds it or waits for it, as waiting there could leave two requests each waiting for the
/// other (and its reads may be stale by then anyway): false, contended. A reader's connection never waits
/// for it: its lease waits on no connection and goes on on the writers' (see `Lease`); one that comes here
/// outside a transaction is one whose wait ran out.
bool Database::takeWriteTurn(Connection& c, sqlite3_stmt* stmt) {
    const bool writing = writes(stmt);
    matchLockWait(c, writing);
    if (c.holdsTurn || !writing)
        return true;
    const bool waits = sqlite3_get_autocommit(c.handle) && !c.reader;
    const bool got = waits ? takeTurn() : writeTurn_.tryTake();
    c.holdsTurn = got;
    return got;
}

int Database::lockTaken(void* connection, int tries) {
    auto& c = *static_cast<Connection*>(connection);
    if (!c.waitsForLock)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        lockTakenSince = now;
    // A writer holds the turn before its statement meets the lock; a read that meets one is no write.
    const auto deadline = c.owner->waitUntil(c.holdsTurn, lockTakenSince + c.owner->patience_);
    if (!deadline)
        return 0;
    if (now >= *deadline) {
        c.owner->gaveUp();
        return 0;
    }
    const auto look = std::chrono::milliseconds(
        kLockLooksMs[std::min<std::size_t>(static_cast<std::size_t>(tries), std::size(kLockLooksMs) - 1)]);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(look, *deadline - now));
    return 1;
}

Database::Connection* Database::connection() const {
    if (leasedFrom == this && leased)
        return leased;
    return own_.get();
}

bool Database::readerOutsideTransaction(const Connection* c) {
    return c && c->reader && !c->holdsTurn && sqlite3_get_autocommit(c->handle) && leaseHeld;
}

Database::Connection* Database::connectionFor(const std::string& sql) {
    auto* c = connection();
    if (!readerOutsideTransaction(c))
        return c;
    {
        const Statement probe(*c, sql);
        if (!probe.get() || !writes(probe.get()))
            return c;
    }
    leaseHeld->becomeWriter();
    return connection();
}

int Database::logGrew(void* self, sqlite3*, const char*, int pages) {
    auto& db = *static_cast<Database*>(self);
    // Counted from the last copy: a log that stays long (readers keep SQLite from starting it over) would
    // otherwise be copied after every commit, two disk syncs each time for a few pages.
    int copied = db.logPagesCopied_.load(std::memory_order_relaxed);
    if (pages < copied) {
        // The log started over from its beginning, by SQLite itself once no reader needed it (after a copy
        // that made it start over, the pages copied are 0 and this is not seen).
        db.logRestartsBySqlite_.fetch_add(1, std::memory_order_relaxed);
        db.logPagesCopied_.store(0, std::memory_order_relaxed);
        copied = 0;
    }
    if (pages - copied >= kLogPagesBeforeCopy)
        db.checkpointDue_.store(true, std::memory_order_relaxed);
    return SQLITE_OK;
}

void Database::checkpointIfDue(bool mayWait) {
    if (!checkpointDue_.load(std::memory_order_relaxed) && !restartDue_.load(std::memory_order_relaxed))
        return;
    // One copy at a time; a writer that finds one under way goes on, as the copy covers its commit too.
    std::unique_lock lock(checkpointMutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    std::string file;
    {
        std::lock_guard pool(poolMutex_);
        file = file_;
    }
    if (file.empty())
        return;
    if (!checkpointer_) {
        std::optional<Error> error;
        checkpointer_ = connect(SQLITE_OPEN_NOMUTEX, error);
        if (!checkpointer_) {
            platform::foundation::logLine("vomo-backend: " + error->description);
            return;
        }
        // It waits only to start the log over, holding the writers off: for readers that end in moments,
        // not for one kept open, which the next copy waits for again.
        sqlite3_busy_timeout(checkpointer_->handle, kLogRestartPatienceMs);
    }
    int logPages = 0;
    if (checkpointDue_.exchange(false)) {
        // Passive: it copies what no reader still needs and never waits for, or holds up, a writer.
        logCopies_.fetch_add(1, std::memory_order_relaxed);
        if (trace_)
            trace_("PRAGMA wal_checkpoint(PASSIVE)");
        if (sqlite3_wal_checkpoint_v2(checkpointer_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                      nullptr) != SQLITE_OK)
            return;
        logPagesCopied_.store(logPages, std::memory_order_relaxed);
        if (logPages >= kLogPagesBeforeCopy)
            restartDue_.store(true, std::memory_order_relaxed);
    }
    if (!restartDue_.load(std::memory_order_relaxed))
        return;
    // SQLite starts the log over only once every page of it is copied and no reader reads from it. Under
    // steady reads and writes that moment never came: some reader always held a view from before the
    // last commits, and the log grew without end (900 MB in 25 s under load), its index searched on every
    // read. With the writers of this process held off for a moment, the rest is copied, the readers of old
    // views finish (those that start meanwhile read the file), and the next writer starts the log over.
    // A writer waits for the turn as long as its request may, not counted among its writes. A reader takes
    // it only when it is free: it may be held by a writer that waits for another process's lock, and the
    // read's reply would wait as long. Where the turn does not come, the start-over stays due for whoever
    // passes the turn next.
    if (mayWait) {
        const auto deadline = waitUntil(false, std::chrono::steady_clock::now() + patience_);
        if (!deadline || !writeTurn_.take(patienceUntil(*deadline)))
            return;
    } else if (!writeTurn_.tryTake()) {
        return;
    }
    // Tried once: a reader kept in the log past the patience is waited for again at the next copy, not by
    // every writer after this one.
    restartDue_.store(false, std::memory_order_relaxed);
    if (trace_)
        trace_("PRAGMA wal_checkpoint(RESTART)");
    if (sqlite3_wal_checkpoint_v2(checkpointer_->handle, nullptr, SQLITE_CHECKPOINT_RESTART, &logPages,
                                  nullptr) == SQLITE_OK) {
        logRestartsMade_.fetch_add(1, std::memory_order_relaxed);
        logPagesCopied_.store(0, std::memory_order_relaxed);
    }
    writeTurn_.pass();
}

void Database::close() {
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointer_.reset();
        checkpointDue_ = false;
        restartDue_ = false;
        logPagesCopied_ = 0;
    }
    {
        std::lock_guard lock(poolMutex_);
        idle_.clear();
        pool_.clear();
        writer_.reset();
        file_.clear();
    }
    poolFreed_.notify_all();
    own_.reset();
    // Another file keeps its own reading.
    clockKept_ = INT64_MIN;
}

void Database::removeFiles(const std::string& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file + suffix, ignored);
}

std::unique_ptr<Database::Connection> Database::connect(int threading, std::optional<Error>& error) {
    auto c = std::make_unique<Connection>();
    if (sqlite3_open_v2(file_.c_str(), &c->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | threading,
                        nullptr) != SQLITE_OK) {
        error = sqlError(c->handle, "cannot open " + file_);
        return nullptr;
    }
    c->owner = this;
    sqlite3_busy_handler(c->handle, &Database::lockTaken, c.get());
    // SQLite copies the log into the database file (and syncs both) in the commit that made the log long,
    // which held this process's write turn all that while: most of a writer's waiting for the disk. The
    // copy is made after the turn is passed instead (`checkpointIfDue`).
    sqlite3_wal_hook(c->handle, &Database::logGrew, this);
    sqlite3_create_function_v2(c->handle, "clock_now", 0, SQLITE_UTF8, const_cast<BackendClock*>(&clock_),
                               clockNow, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c->handle, "shop_time", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               shopTime, nullptr, nullptr, nullptr);
    // A commit is on disk once it returns, and a process killed in the middle of one leaves the last
    // whole state behind: the log holds the transaction until it is complete.
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                               "PRAGMA foreign_keys = ON", queryOnly_ ? "PRAGMA query_only = ON" : nullptr}) {
        if (!pragma)
            continue;
        char* message = nullptr;
        if (sqlite3_exec(c->handle, pragma, nullptr, nullptr, &message) != SQLITE_OK) {
            error = Error{kDomain, sqlite3_errcode(c->handle),
                          std::string(pragma) + ": " + (message ? message : "?")};
            sqlite3_free(message);
            return nullptr;
        }
    }
    c->queryOnly = queryOnly_;
    return c;
}

std::optional<Error> Database::openFile(const std::string& file) {
    {
        std::lock_guard lock(poolMutex_);
        file_ = file;
    }
    std::optional<Error> error;
    own_ = connect(SQLITE_OPEN_FULLMUTEX, error);
    if (!own_)
        close();
    return error;
}

std::optional<Error> Database::open(const std::string& file, const std::string& seedVersion,
                                    const Fill& fill) {
    close();
    if (auto error = openFile(file))
        return error;
    const bool hasSettings =
        queryOne("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'").is_object();
    if (hasSettings &&
        queryOne("SELECT value FROM settings WHERE key = 'seed.version'")["value"] == seedVersion)
        return std::nullopt;

    // A database of another seed (an older layout) is made anew from this one.
    const bool existed = !query("SELECT name FROM sqlite_master").empty();
    if (existed) {
        close();
        removeFiles(file);
        if (auto error = openFile(file))
            return error;
        platform::foundation::logLine("vomo-backend: " + file + " was made from another seed; made anew");
    }
    auto error = transaction([&]() -> std::optional<Error> {
        if (auto failed = fill(*this))
            return failed;
        return run("INSERT OR REPLACE INTO settings (key, value) VALUES ('seed.version', ?)", {seedVersion});
    });
    if (error) {
        close();
        removeFiles(file);
        return error;
    }
    platform::foundation::logLine("vomo-backend: created " + file + " from the seed");
    return std::nullopt;
}

std::optional<Error> Database::transaction(const std::function<std::optional<Error>()>& work) {
    auto* c = connection();
    const bool nested = c && sqlite3_get_autocommit(c->handle) == 0;
    const auto name = "part" + std::to_string(c ? c->savepoints + 1 : 1);
    if (auto error = run(nested ? "SAVEPOINT " + name : "BEGIN IMMEDIATE"))
        return error;
    // A reader's lease has moved to the writers' connection to begin it.
    c = connection();
    // Savepoints are named by their depth, so that their statements are prepared once.
    struct Depth {
        Connection* c;
        explicit Depth(Connection* connection) : c(connection) { ++c->savepoints; }
        ~Depth() { --c->savepoints; }
    } depth(c);
    const auto undo = [&] {
        if (nested) {
            run("ROLLBACK TO " + name);
            run("RELEASE " + name);
        } else {
            run("ROLLBACK");
        }
    };
    std::optional<Error> error;
    try {
        error = work();
    } catch (...) {
        undo();
        throw;
    }
    if (!error)
        error = run(nested ? "RELEASE " + name : "COMMIT");
    if (error)
        undo();
    return error;
}

std::optional<Error> Database::tryTransaction(const std::function<std::optional<Error>()>& work) {
    auto* c = connection();
    if (!c)
        return Error{kDomain, 1, "database not open"};
    if (sqlite3_get_autocommit(c->handle) == 0)
        return transaction(work);
    const WaitForNothing atOnce;
    // Taken here, the turn keeps a reader's connection from moving to the writers' to begin: it writes
    // where it is, and gives the turn back with its transaction's end.
    if (!c->holdsTurn) {
        if (!writeTurn_.tryTake())
            return Error{kDomain, SQLITE_BUSY, "the write turn is another's"};
        c->holdsTurn = true;
    }
    return transaction(work);
}

bool Database::busy(const Error& error) {
    return error.domain == kDomain && isContention(error.code);
}

std::optional<Error> Database::writeProblem() {
    auto* c = connection();
    if (!c)
        return Error{kDomain, 1, "database not open"};
    if (sqlite3_db_readonly(c->handle, "main") == 1)
        return Error{kDomain, SQLITE_READONLY, "the database is read-only"};
    if (auto error = run("BEGIN IMMEDIATE"))
        return error;
    auto error = run("INSERT OR REPLACE INTO settings (key, value) VALUES ('write.probe', '1')");
    run("ROLLBACK");
    forgetFailedWrite();
    return error;
}

std::optional<Error> Database::runScript(const std::string& sql) {
    auto* c = connection();
    if (readerOutsideTransaction(c)) {
        leaseHeld->becomeWriter();
        c = connection();
    }
    if (!c)
        return Error{kDomain, 1, "database not open"};
    // Outside a transaction it waits for the write turn as a whole (a reader's connection only if the
    // turn did not come to its lease as a writer's).
    matchLockWait(*c, true);
    if (!c->holdsTurn && sqlite3_get_autocommit(c->handle)) {
        if (c->reader ? !writeTurn_.tryTake() : !takeTurn())
            return lockedError(*c, sql);
        c->holdsTurn = true;
    }
    TurnRelease release(*this, writeTurn_, *c);
    char* message = nullptr;
    if (sqlite3_exec(c->handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        Error error{kDomain, sqlite3_errcode(c->handle), std::string(message ? message : "?")};
        sqlite3_free(message);
        return error;
    }
    return std::nullopt;
}

std::optional<Error> Database::run(const std::string& sql, const std::vector<SqlValue>& args, int* changes) {
    auto* c = connectionFor(sql);
    if (!c)
        return Error{kDomain, 1, "database not open"};
    // Every commit, whoever makes it (a request, `transaction`), keeps the manual clock's reading with it.
    std::optional<std::int64_t> clockKept;
    if (sql == "COMMIT") {
        if (auto error = keepClockReading(*c, clockKept))
            return error;
    }
    if (trace_)
        trace_(sql);
    const auto failed = [&] {
        auto error = sqlError(c->handle, sql);
        if (isContention(error.code))
            c->contended = true;
        if (!c->failedWrite)
            c->failedWrite = error;
        return error;
    };
    TurnRelease release(*this, writeTurn_, *c);
    Statement st(*c, sql);
    if (!st.get() || !bindAll(st.get(), args))
        return failed();
    if (!takeWriteTurn(*c, st.get())) {
        auto error = lockedError(*c, sql);
        if (!c->failedWrite)
            c->failedWrite = error;
        return error;
    }
    const bool outsideTransaction = sqlite3_get_autocommit(c->handle) != 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return failed();
    if (outsideTransaction && !sqlite3_get_autocommit(c->handle))
        c->changesAtBegin = sqlite3_total_changes64(c->handle);
    if (clockKept) {
        // Committed: the reading is stored. The commits of this process take turns, but a reading kept by
        // another never goes back.
        auto known = clockKept_.load();
        while (known < *clockKept && !clockKept_.compare_exchange_weak(known, *clockKept)) {
        }
    }
    if (changes)
        *changes = sqlite3_changes(c->handle);
    return std::nullopt;
}

std::optional<Error> Database::keepClockReading(Connection& c, std::optional<std::int64_t>& kept) {
    if (!clock_.isManual() || sqlite3_get_autocommit(c.handle) ||
        sqlite3_total_changes64(c.handle) == c.changesAtBegin)
        return std::nullopt;
    // Read as the transaction ends: after every reading its changes were made at.
    const auto now = clock_.now();
    if (now <= clockKept_.load())
        return std::nullopt;
    // Never lowered: another process on the same file (a second back end) may have kept a later one.
    static const std::string keep = std::string("INSERT INTO settings (key, value) VALUES ('") +
                                    kClockSetting +
                                    "', ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value "
                                    "WHERE CAST(settings.value AS INTEGER) < CAST(excluded.value AS INTEGER)";
    if (auto error = run(keep, {std::to_string(now)}))
        return error;
    kept = now;
    return std::nullopt;
}

nlohmann::json Database::query(const std::string& sql, const std::vector<SqlValue>& args) {
    auto rows = nlohmann::json::array();
    auto* c = connectionFor(sql);
    if (!c)
        return rows;
    const auto failed = [&] {
        auto error = sqlError(c->handle, sql);
        if (isContention(error.code))
            c->contended = true;
        platform::foundation::logLine("vomo-backend: " + error.description);
    };
    TurnRelease release(*this, writeTurn_, *c);
    Statement st(*c, sql);
    if (!st.get() || !bindAll(st.get(), args)) {
        failed();
        return rows;
    }
    if (!takeWriteTurn(*c, st.get())) {
        platform::foundation::logLine("vomo-backend: " + lockedError(*c, sql).description);
        return rows;
    }
    auto* stmt = st.get();
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto row = nlohmann::json::object();
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(stmt, i);
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    row[name] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, i));
                    break;
                case SQLITE_FLOAT:
                    row[name] = sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_NULL:
                    row[name] = nullptr;
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    row[name] = std::string(text ? text : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        failed();
    return rows;
}

nlohmann::json Database::queryOne(const std::string& sql, const std::vector<SqlValue>& args) {
    auto rows = query(sql, args);
    if (rows.empty())
        return nullptr;
    return rows[0];
}

std::string Database::setting(const std::string& key) {
    return text(queryOne("SELECT value FROM settings WHERE key = ?", {key})["value"]);
}

std::int64_t Database::lastInsertId() const {
    auto* c = connection();
    return c ? sqlite3_last_insert_rowid(c->handle) : 0;
}

const std::optional<Error>& Database::failedWrite() const {
    static const std::optional<Error> none;
    auto* c = connection();
    return c ? c->failedWrite : none;
}

bool Database::contended() const {
    auto* c = connection();
    return c && c->contended;
}

bool Database::writing() const {
    auto* c = connection();
    return c && c->holdsTurn;
}

void Database::forgetFailedWrite() {
    if (auto* c = connection()) {
        c->failedWrite.reset();
        c->contended = false;
    }
}

void Database::setQueryOnly(bool on) {
    // The pooled connections follow as they are leased, each by the thread that holds it.
    std::lock_guard lock(poolMutex_);
    queryOnly_ = on;
    if (own_)
        matchQueryOnly(*own_, on);
}

std::string text(const nlohmann::json& column) {
    return column.is_string() ? column.get<std::string>() : std::string{};
}

}  // namespace vomo::tools
