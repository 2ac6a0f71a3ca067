#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"

struct sqlite3;

namespace vomo::tools {

class BackendClock;

/// One value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// The sample back end's SQLite database: one file in the data folder, filled from the seed the first time
/// it is opened, in write-ahead-log mode with foreign keys enforced. Not thread-safe on its own; the router
/// serialises every request.
///
/// Statements can use two functions of the back end's clock: `clock_now()` (seconds since 1970) and
/// `shop_time(t)` (the reading as "2026-05-20 10:30:00" in the shops' time zone).
class Database {
  public:
    using Fill = std::function<std::optional<platform::foundation::Error>(Database&)>;

    /// The clock must outlive the database.
    explicit Database(const BackendClock& clock) : clock_(clock) {}
    ~Database();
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

    /// The first statement of `run` that failed since `forgetFailedWrite`: a write that did not happen
    /// (a full disk, a read-only file) even where its caller did not look at the result.
    const std::optional<platform::foundation::Error>& failedWrite() const { return failedWrite_; }
    void forgetFailedWrite() { failedWrite_.reset(); }
    /// Whether the file cannot be written (opened read-only, or refusing a write lock); the reason.
    std::optional<platform::foundation::Error> writeProblem();

    const BackendClock& clock() const { return clock_; }
    /// Sees every statement `run` is about to run: for logging, and for tests that stop the process in the
    /// middle of a transaction.
    void setTrace(std::function<void(const std::string& sql)> trace) { trace_ = std::move(trace); }

  private:
    std::optional<platform::foundation::Error> openFile(const std::string& file);
    static void removeFiles(const std::string& file);

    const BackendClock& clock_;
    sqlite3* db_ = nullptr;
    std::function<void(const std::string&)> trace_;
    std::optional<platform::foundation::Error> failedWrite_;
    int savepoints_ = 0;
};

/// A text column of a row that `Database::query` returned (or a text member of a record built from one):
/// the text, or empty for NULL and for a value of any other type.
std::string text(const nlohmann::json& column);

}  // namespace vomo::tools
