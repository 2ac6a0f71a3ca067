/*
 * Builds the JSON replies of the back end: code "0" for success, "-1" for failure, "onlogin" for a
 * caller not logged in, and pages of rows with their total and a next-page flag. Both page
 * builders find a page's first row through pageStart, which treats page numbers and sizes below
 * one as one.
 */
#include "tools/backend/Envelope.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace vomo::tools {

nlohmann::json Envelope::ok(const nlohmann::json& obj, const std::string& msg) {
    return {{"code", "0"}, {"msg", msg}, {"obj", obj}};
}

nlohmann::json Envelope::ok() {
    return {{"code", "0"}, {"msg", ""}};
}

nlohmann::json Envelope::fail(const std::string& msg) {
    return {{"code", "-1"}, {"msg", msg}};
}

nlohmann::json Envelope::notLoggedIn() {
    return {{"code", "onlogin"}, {"msg", "未登录，请先登录"}};
}

// The offset of a page's first row, pages counted from 1: page 3 of size 10 starts at 20. An
// offset too large to hold gives the largest integer, past any total.
std::int64_t Envelope::pageStart(std::int64_t pageNo, std::int64_t pageSize) {
    pageNo = std::max<std::int64_t>(pageNo, 1);
    pageSize = std::max<std::int64_t>(pageSize, 1);
    // A page number from the request may be anything up to the largest integer.
    if (pageNo - 1 > std::numeric_limits<std::int64_t>::max() / pageSize)
        return std::numeric_limits<std::int64_t>::max();
    return (pageNo - 1) * pageSize;
}

nlohmann::json Envelope::page(const nlohmann::json& pageRows, std::int64_t total, std::int64_t pageNo,
                              std::int64_t pageSize) {
    const auto first = pageStart(pageNo, pageSize);
    pageNo = std::max<std::int64_t>(pageNo, 1);
    pageSize = std::max<std::int64_t>(pageSize, 1);
    // Rows remain beyond this page: total 25, size 10, page 2 starts at 10 and 15 > 10, so 1; page
    // 3 starts at 20, 5 left, so 0.
    const bool hasNext = first < total && total - first > pageSize;
    return {{"rows", pageRows},
            {"total", total},
            {"pageNo", pageNo},
            {"pageSize", pageSize},
            {"hasNext", hasNext ? 1 : 0}};
}

nlohmann::json Envelope::page(const nlohmann::json& allRows, std::int64_t pageNo, std::int64_t pageSize) {
    const auto total = static_cast<std::int64_t>(allRows.size());
    const auto first = pageStart(pageNo, pageSize);
    const auto size = std::max<std::int64_t>(pageSize, 1);
    auto rows = nlohmann::json::array();
    // Copies at most one page; a start at or past the total leaves the rows empty.
    for (std::int64_t i = first; i < total && i - first < size; ++i)
        rows.push_back(allRows[static_cast<std::size_t>(i)]);
    return page(rows, total, pageNo, pageSize);
}

}  // namespace vomo::tools
