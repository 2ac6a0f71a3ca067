#include "tools/backend/Database.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/Log.h"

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

}  // namespace

Database::~Database() {
    close();
}

void Database::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<Error> Database::open(const std::string& file, const std::string& seedFile) {
    close();
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        auto error = sqlError(db_, "cannot open " + file);
        close();
        return error;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (auto error = run("PRAGMA foreign_keys = ON"))
        return error;

    auto seeded = queryOne("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'members'");
    if (!seeded.is_null())
        return std::nullopt;

    std::ifstream in(seedFile, std::ios::binary);
    if (!in) {
        close();
        std::filesystem::remove(file);
        return Error{kDomain, 1, "cannot read the seed file " + seedFile};
    }
    std::stringstream text;
    text << in.rdbuf();
    if (auto error = execScript("BEGIN;\n" + text.str() + "\nCOMMIT;")) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        close();
        std::filesystem::remove(file);
        return error;
    }
    platform::foundation::logLine("vomo-backend: created " + file + " from " + seedFile);
    return std::nullopt;
}

std::optional<Error> Database::execScript(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        Error error{kDomain, sqlite3_errcode(db_), std::string("seed failed: ") + (message ? message : "?")};
        sqlite3_free(message);
        return error;
    }
    return std::nullopt;
}

std::optional<Error> Database::run(const std::string& sql, const std::vector<SqlValue>& args, int* changes) {
    if (!db_)
        return Error{kDomain, 1, "database not open"};
    Statement st;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK)
        return sqlError(db_, sql);
    if (!bindAll(st.stmt, args))
        return sqlError(db_, sql);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return sqlError(db_, sql);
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

std::int64_t Database::lastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

}  // namespace vomo::tools
