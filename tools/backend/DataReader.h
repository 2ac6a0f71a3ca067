#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vomo::tools {

/// Reads the fields of a request's data JSON (or of a form) the way the handlers need them, keeping the
/// first problem found: a missing field, a value of the wrong type, a number that does not parse. Reads
/// after a problem return empty values; the handler checks `problem()` before acting on what it read.
class DataReader {
  public:
    /// `data` must be a JSON object; anything else is itself a problem ("请求数据格式错误").
    explicit DataReader(const nlohmann::json& data);
    ~DataReader();

    /// A required text. A JSON number is taken as its decimal text; any other type is a problem.
    std::string text(const std::string& key);
    /// An optional text: `fallback` when the field is missing or null.
    std::string text(const std::string& key, const std::string& fallback);
    /// A required text that the app escaped once before forming the JSON; it is unescaped here.
    std::string escapedText(const std::string& key);
    /// A required text that must not be empty (after trimming blanks).
    std::string nonEmptyText(const std::string& key);
    /// A required decimal number, written as text ("20.020000") or as a JSON number.
    double number(const std::string& key);
    /// A required whole number, as a JSON number or as text of digits with an optional sign (no spaces); one
    /// beyond 64 bits is refused as out of range.
    std::int64_t integer(const std::string& key);
    /// An optional whole number: `fallback` when missing or empty.
    std::int64_t integer(const std::string& key, std::int64_t fallback);
    /// An optional page size, as `integer` with `fallback`: from 1 to `most` (a list whose requests ask for
    /// more rows at once says so); anything else is refused as out of range.
    std::int64_t pageSize(const std::string& key, std::int64_t fallback = 10,
                          std::int64_t most = kMostPageSize);
    /// An optional page number of pages of `pageSize` rows, as `integer` with 1 as the fallback: from 1 to
    /// the last page whose first row a list can hold (a table holds at most 2^63 - 1 rows), so that the rows
    /// before the page always count; anything else is refused as out of range.
    std::int64_t pageNumber(const std::string& key, std::int64_t pageSize);
    /// A required quantity, as `integer`, within a stock count's type (32 bits), so that a quantity added to
    /// another or to what a cart holds never overflows; anything else is refused as out of range. Whether it
    /// is at least 1 or within the stock is the request's own rule.
    std::int64_t quantity(const std::string& key);

    /// The most rows a page holds unless its list allows more.
    static constexpr std::int64_t kMostPageSize = 100;

    const std::optional<std::string>& problem() const { return problem_; }
    /// The problem is a number out of its range ("参数超出范围: key"): the request is answered with status
    /// 400.
    bool outOfRange() const { return outOfRange_; }

  private:
    const nlohmann::json* value(const std::string& key);
    void fail(const std::string& message);
    void refuseRange(const std::string& key);

    std::unique_ptr<nlohmann::json> data_;
    std::optional<std::string> problem_;
    bool outOfRange_ = false;
};

}  // namespace vomo::tools
