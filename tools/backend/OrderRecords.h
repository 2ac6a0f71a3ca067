#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vomo::tools {

class Database;

/// Orders as the order list, the order detail and the after-sales records carry them: state codes as
/// texts of digits, amounts as the back end fixed them at commit.
class OrderRecords {
  public:
    /// The order's goods lines at the prices they were bought for.
    static nlohmann::json items(Database& db, const std::string& orderNo);
    /// An order row of the orders table as the order list carries it.
    static nlohmann::json listed(Database& db, const nlohmann::json& order);
    /// As the order detail carries it.
    static nlohmann::json detail(Database& db, const nlohmann::json& order);
    /// The five amounts of an order row, as numbers.
    static nlohmann::json amounts(const nlohmann::json& order);
};

}  // namespace vomo::tools
