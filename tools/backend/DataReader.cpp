/*
 * Implements DataReader's reads over its own copy of the request data. Every read goes through
 * `value`, and every failure goes through `fail` or `refuseRange`, which keep only the first
 * problem. Once a problem is set, reads return empty text or 0 without looking, so a handler can
 * read all its fields and check once. Numbers are accepted as JSON numbers or as text. The bounded
 * reads (page size, page number, quantity) build on `integer` and turn values outside their ranges
 * into range problems.
 */
#include "tools/backend/DataReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "tools/backend/PercentCoding.h"

namespace vomo::tools {

// The data is copied. A value that is not an object becomes the first problem, so every later read
// returns empty.
DataReader::DataReader(const nlohmann::json& data) : data_(std::make_unique<nlohmann::json>(data)) {
    if (!data_->is_object())
        fail("请求数据格式错误");
}

DataReader::~DataReader() = default;

void DataReader::fail(const std::string& message) {
    if (!problem_)
        problem_ = message;
}

// outOfRange_ is set only when no problem came first, so a range refusal after a format problem
// does not mark the request for status 400.
void DataReader::refuseRange(const std::string& key) {
    if (problem_)
        return;
    problem_ = "参数超出范围: " + key;
    outOfRange_ = true;
}

// A null field counts as missing.
const nlohmann::json* DataReader::value(const std::string& key) {
    if (problem_ || !data_->is_object())
        return nullptr;
    auto it = data_->find(key);
    if (it == data_->end() || it->is_null())
        return nullptr;
    return &*it;
}

std::string DataReader::text(const std::string& key) {
    if (problem_)
        return {};
    const auto* v = value(key);
    if (!v) {
        fail("缺少参数: " + key);
        return {};
    }
    // Whole JSON numbers become decimal text, and other numbers use dump, so 20.5 gives "20.5".
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number_integer())
        return std::to_string(v->get<std::int64_t>());
    if (v->is_number())
        return v->dump();
    fail("参数类型错误: " + key);
    return {};
}

// The fallback applies only to a missing or null field. A present value of the wrong type is still
// a problem.
std::string DataReader::text(const std::string& key, const std::string& fallback) {
    if (problem_)
        return {};
    if (!value(key))
        return fallback;
    return text(key);
}

std::string DataReader::escapedText(const std::string& key) {
    const auto raw = text(key);
    if (problem_)
        return {};
    auto decoded = PercentCoding::decode(raw);
    if (!decoded) {
        fail("参数编码错误: " + key);
        return {};
    }
    return *decoded;
}

std::string DataReader::nonEmptyText(const std::string& key) {
    auto s = text(key);
    if (problem_)
        return {};
    // Text of blanks only counts as empty. Text that passes is returned untrimmed.
    if (s.find_first_not_of(" \t\r\n") == std::string::npos) {
        fail("参数不能为空: " + key);
        return {};
    }
    return s;
}

double DataReader::number(const std::string& key) {
    const auto* v = value(key);
    if (problem_)
        return 0;
    if (v && v->is_number())
        return v->get<double>();
    // The whole text must parse: "12abc" fails on `end`, "1e999" on ERANGE and "nan" on isfinite.
    const auto s = text(key);
    if (problem_)
        return 0;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(d)) {
        fail("参数格式错误: " + key);
        return 0;
    }
    return d;
}

std::int64_t DataReader::integer(const std::string& key) {
    const auto* v = value(key);
    if (problem_)
        return 0;
    // An unsigned JSON number above the int64 maximum is refused as out of range, not as the wrong
    // type.
    if (v && v->is_number_unsigned() && v->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
        refuseRange(key);
        return 0;
    }
    if (v && v->is_number_integer())
        return v->get<std::int64_t>();
    const auto s = text(key);
    if (problem_)
        return 0;
    // Digits with an optional sign and nothing else: strtoll alone would take " 5" and refuse "5 ".
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    // A lone sign fails as a format problem. "99999999999999999999" passes the digit check, then
    // overflows strtoll and is refused as out of range.
    if (s.size() == sign || s.find_first_not_of("0123456789", sign) != std::string::npos) {
        fail("参数格式错误: " + key);
        return 0;
    }
    if (errno == ERANGE) {
        refuseRange(key);
        return 0;
    }
    return n;
}

std::int64_t DataReader::integer(const std::string& key, std::int64_t fallback) {
    if (problem_)
        return 0;
    const auto* v = value(key);
    // An empty string counts as missing here.
    if (!v || (v->is_string() && v->get<std::string>().empty()))
        return fallback;
    return integer(key);
}

std::int64_t DataReader::pageSize(const std::string& key, std::int64_t fallback, std::int64_t most) {
    const auto size = integer(key, fallback);
    if (problem_)
        return 0;
    if (size < 1 || size > most) {
        refuseRange(key);
        return 0;
    }
    return size;
}

std::int64_t DataReader::pageNumber(const std::string& key, std::int64_t pageSize) {
    const auto page = integer(key, 1);
    if (problem_)
        return 0;
    // Keeps (page - 1) * pageSize within int64. With pageSize 100, pages up to INT64_MAX / 100 + 1
    // pass.
    if (page < 1 || pageSize < 1 || page - 1 > std::numeric_limits<std::int64_t>::max() / pageSize) {
        refuseRange(key);
        return 0;
    }
    return page;
}

std::int64_t DataReader::quantity(const std::string& key) {
    const auto n = integer(key);
    if (problem_)
        return 0;
    // Limits the quantity to the 32-bit range.
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        refuseRange(key);
        return 0;
    }
    return n;
}

}  // namespace vomo::tools
