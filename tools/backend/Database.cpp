#include "tools/backend/Database.h"

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "tools/backend/BackendClock.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

using platform::foundation::Error;

namespace {

constexpr const char* kDomain = "VomoBackendDatabase";

Error sqlError(sqlite3* db, const std::string& what) {
    return Error{kDomain, db ? sqlite3_errcode(db) : SQLITE_ERROR,
                 what + ": " + (db ? sqlite3_errmsg(db) : "no database")};
}

/// Finalises a statement however the caller leaves.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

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

Database::~Database() {
    close();
}

void Database::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void Database::removeFiles(const std::string& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file + suffix, ignored);
}

std::optional<Error> Database::openFile(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        auto error = sqlError(db_, "cannot open " + file);
        close();
        return error;
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_create_function_v2(db_, "clock_now", 0, SQLITE_UTF8, const_cast<BackendClock*>(&clock_), clockNow,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "shop_time", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, shopTime,
                               nullptr, nullptr, nullptr);
    // A commit is on disk once it returns, and a process killed in the middle of one leaves the last
    // whole state behind: the log holds the transaction until it is complete.
    for (const char* pragma :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
        if (auto error = run(pragma)) {
            close();
            return error;
        }
    }
    return std::nullopt;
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
    const bool nested = db_ && sqlite3_get_autocommit(db_) == 0;
    const auto name = "part" + std::to_string(++savepoints_);
    if (auto error = run(nested ? "SAVEPOINT " + name : "BEGIN IMMEDIATE"))
        return error;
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

std::optional<Error> Database::writeProblem() {
    if (!db_)
        return Error{kDomain, 1, "database not open"};
    if (sqlite3_db_readonly(db_, "main") == 1)
        return Error{kDomain, SQLITE_READONLY, "the database is read-only"};
    if (auto error = run("BEGIN IMMEDIATE"))
        return error;
    auto error = run("INSERT OR REPLACE INTO settings (key, value) VALUES ('write.probe', '1')");
    run("ROLLBACK");
    forgetFailedWrite();
    return error;
}

std::optional<Error> Database::runScript(const std::string& sql) {
    if (!db_)
        return Error{kDomain, 1, "database not open"};
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        Error error{kDomain, sqlite3_errcode(db_), std::string(message ? message : "?")};
        sqlite3_free(message);
        return error;
    }
    return std::nullopt;
}

std::optional<Error> Database::run(const std::string& sql, const std::vector<SqlValue>& args, int* changes) {
    if (!db_)
        return Error{kDomain, 1, "database not open"};
    if (trace_)
        trace_(sql);
    const auto failed = [&] {
        auto error = sqlError(db_, sql);
        if (!failedWrite_)
            failedWrite_ = error;
        return error;
    };
    Statement st;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK || !bindAll(st.stmt, args))
        return failed();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return failed();
    if (changes)
        *changes = sqlite3_changes(db_);
    return std::nullopt;
}

nlohmann::json Database::query(const std::string& sql, const std::vector<SqlValue>& args) {
    auto rows = nlohmann::json::array();
    if (!db_)
        return rows;
    Statement st;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK || !bindAll(st.stmt, args)) {
        platform::foundation::logLine("vomo-backend: " + sqlError(db_, sql).description);
        return rows;
    }
    const int columns = sqlite3_column_count(st.stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        auto row = nlohmann::json::object();
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(st.stmt, c);
            switch (sqlite3_column_type(st.stmt, c)) {
                case SQLITE_INTEGER:
                    row[name] = static_cast<std::int64_t>(sqlite3_column_int64(st.stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row[name] = sqlite3_column_double(st.stmt, c);
                    break;
                case SQLITE_NULL:
                    row[name] = nullptr;
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
                    row[name] = std::string(text ? text : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        platform::foundation::logLine("vomo-backend: " + sqlError(db_, sql).description);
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
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

std::string text(const nlohmann::json& column) {
    return column.is_string() ? column.get<std::string>() : std::string{};
}

}  // namespace vomo::tools
