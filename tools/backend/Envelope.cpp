#include "tools/backend/Envelope.h"

#include <algorithm>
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

nlohmann::json Envelope::page(const nlohmann::json& allRows, std::int64_t pageNo, std::int64_t pageSize) {
    const auto total = static_cast<std::int64_t>(allRows.size());
    pageNo = std::max<std::int64_t>(pageNo, 1);
    pageSize = std::max<std::int64_t>(pageSize, 1);
    auto rows = nlohmann::json::array();
    const std::int64_t first = (pageNo - 1) * pageSize;
    for (std::int64_t i = first; i < total && i < first + pageSize; ++i)
        rows.push_back(allRows[i]);
    const bool hasNext = first + pageSize < total;
    return {{"rows", rows},
            {"total", total},
            {"pageNo", pageNo},
            {"pageSize", pageSize},
            {"hasNext", hasNext ? 1 : 0}};
}

}  // namespace vomo::tools
