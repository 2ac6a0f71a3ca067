#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"

struct sqlite3;

namespace vomo::tools {

/// One value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// The sample back end's SQLite database: one file in the data folder, filled from the seed file the
/// first time it is opened. Not thread-safe on its own; the router serialises every request.
class Database {
  public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens (creating) `file`. When it holds no data yet, runs the SQL of `seedFile` in one transaction;
    /// a seed that fails leaves no half-filled file behind.
    std::optional<platform::foundation::Error> open(const std::string& file, const std::string& seedFile);
    void close();

    /// Runs a statement with parameters; `changes`, when given, receives the number of rows it changed.
    std::optional<platform::foundation::Error> run(const std::string& sql,
                                                   const std::vector<SqlValue>& args = {},
                                                   int* changes = nullptr);
    /// Runs a query and returns its rows as JSON objects keyed by column name (integers and reals as
    /// numbers, text as text, NULL as null). An error gives an empty array and is logged.
    nlohmann::json query(const std::string& sql, const std::vector<SqlValue>& args = {});
    /// The first row of `query`, or null.
    nlohmann::json queryOne(const std::string& sql, const std::vector<SqlValue>& args = {});
    std::int64_t lastInsertId() const;

  private:
    std::optional<platform::foundation::Error> execScript(const std::string& sql);
    sqlite3* db_ = nullptr;
};

}  // namespace vomo::tools
