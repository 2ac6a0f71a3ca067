#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// Shops and goods as the replies carry them, built from database rows, and the questions several
/// requests ask of them (which shops serve a point, what the member's cart adds up to).
class CatalogueRecords {
  public:
    /// Every open shop with its opening periods; "distance" (metres) from the point when one is given.
    static nlohmann::json shops(Database& db, std::optional<std::pair<double, double>> point = std::nullopt);
    static nlohmann::json shop(Database& db, const std::string& outletId);
    /// The shops whose delivery radius covers the point, nearest first.
    static nlohmann::json shopsServing(Database& db, double latitude, double longitude);

    /// Goods rows of a query on the goods table, as the list, detail and cart replies carry them.
    static nlohmann::json goods(const nlohmann::json& row);
    static constexpr const char* kGoodsColumns =
        "SELECT commoSkuNo, commoNo, productId, outletId, catNo, commoName, description, adword, defaultPic, "
        "price, "
        "marketPrice, stock, saleNum, isLifeService, limitBuyNum FROM goods ";
    /// Finds goods by any of its numbers (product id, commodity number or SKU number); null when none.
    static nlohmann::json findGoods(Database& db, const std::string& number);

    /// "priceTotalApp" (the cart's amount as text with two decimals) and "prodQuantityApp" (its pieces).
    static nlohmann::json cartFigures(Database& db, std::int64_t memberId);

    static std::string money(double amount);
};

}  // namespace vomo::tools
