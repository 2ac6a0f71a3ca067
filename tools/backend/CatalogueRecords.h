#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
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
    /// The shop's promotion tags, {"type", "words"}: 0 free delivery, 2 limited goods, 3 full reduction.
    static nlohmann::json promotionTags(Database& db, const std::string& outletId);

    /// A goods row of `kGoodsColumns` as the list, detail and cart replies carry it, with the price and
    /// badge of its offer now (flash sale, limited purchase).
    static nlohmann::json goods(Database& db, const nlohmann::json& row);
    static constexpr const char* kGoodsColumns =
        "SELECT g.commoSkuNo, g.commoNo, g.productId, g.outletId, g.catNo, g.commoName, g.spec, "
        "g.description, "
        "g.adword, g.defaultPic, g.price, g.marketPrice, g.stock, g.saleNum, g.onShelf, g.isLifeService, "
        "g.refundable FROM goods g ";
    /// Goods that the shops list: on the shelf.
    static constexpr const char* kListed = "g.onShelf = 1";
    /// The goods' original price, the one struck through beside what it sells for: its reference price, or
    /// its own price when that is higher. A goods row of `kGoodsColumns`; every reply that carries the goods
    /// strikes this one figure, under an offer or not.
    static double originalPrice(const nlohmann::json& row);
    /// The goods' name as the shopper reads it: its name and size ("规格", "椰子汁 1L").
    static std::string displayName(const nlohmann::json& row);
    /// Finds goods by any of its numbers (product id, commodity number or SKU number); null when none.
    static nlohmann::json findGoods(Database& db, const std::string& number);
    /// The goods' pictures (relative paths), empty for goods shown only by its default picture.
    static nlohmann::json images(Database& db, const nlohmann::json& row);

    /// The cart bar of a shop's screens: "priceTotalApp" (the amount as text with two decimals) and
    /// "prodQuantityApp" (the pieces) of the member's checked goods at the shop that can be bought, the
    /// same figures the cart tab shows for that shop.
    static nlohmann::json cartFigures(Database& db, std::int64_t memberId, const std::string& outletId);

    static std::string money(double amount);
};

}  // namespace vomo::tools
