/*
 * Registers the member-only cart requests on the router; every one reads its fields from the query
 * and works on `cart_items` rows keyed by member and product id. A number sent by the screen can
 * be a product id, a commodity number or a SKU number, and each is turned into the goods' product
 * id before any row is touched (`productIds`, `CatalogueRecords::findGoods`). Quantities are
 * checked against the goods' shelf state, stock and current offer before they are stored. A reply
 * is either one shop's cart (`shopCart`) or that shop's cart figures
 * (`CatalogueRecords::cartFigures`), both priced from the checked goods that can be bought. When
 * `DataReader` reports a problem with a field, each handler returns an empty JSON value and
 * changes nothing.
 */
#include "tools/backend/CartRequests.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "tools/backend/BackendClock.h"
#include "tools/backend/CatalogueRecords.h"
#include "tools/backend/Checkout.h"
#include "tools/backend/DataReader.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/GeoDistance.h"
#include "tools/backend/GoodsOffers.h"
#include "tools/backend/Pricing.h"
#include "tools/backend/Router.h"

namespace vomo::tools {

namespace {

using Access = Router::Access;
using Source = Router::Source;

/// A list of product numbers as the cart screen writes it: each number followed by a comma.
std::set<std::string> numberList(const std::string& text) {
    // A set, so repeated numbers count once, and the result comes back ordered by text, not in the
    // order sent.
    std::set<std::string> out;
    std::size_t start = 0;
    // `<=` lets an empty text pass once: the piece is empty and skipped, and the set stays empty.
    // A trailing comma likewise leaves an empty last piece, so "12,34," gives {"12", "34"}.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        auto piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty())
            out.insert(piece);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// A reply made of the refusal's own code and message alone, not wrapped by `Envelope`.
nlohmann::json refused(const std::string& code, const std::string& msg) {
    return {{"code", code}, {"msg", msg}};
}

/// One shop's cart: its goods with quantities and check marks, and what the checked goods that can be
/// bought come to (after the shop's full reduction).
nlohmann::json shopCart(Database& db, std::int64_t memberId, const std::string& outletId) {
    // Each goods record is the catalogue's, with the cart line's quantity and check state laid
    // over it.
    auto items = nlohmann::json::array();
    const auto lines = Checkout::cart(db, memberId, outletId);
    for (const auto& line : lines) {
        auto goods = line.goods;
        goods["quantity"] = line.line.quantity;
        // A line counts as bought (1) only when it is checked and can be bought, so a checked line
        // that is sold out or over its limit shows 0.
        goods["buyState"] = line.checked && line.buyable() ? 1 : 0;
        goods["showBuyState"] = line.buyState;
        if (line.buyState == "5")
            goods["showBuyStateName"] = "超出限购";
        else if (line.buyState == "6")
            goods["showBuyStateName"] = "已售罄";
        // The line's total at its unit price, e.g. 3 pieces at 2.5 give "7.50" as `Pricing::text`
        // writes it.
        goods["priceTotalApp"] = Pricing::text(line.line.unitPrice * static_cast<double>(line.line.quantity));
        items.push_back(std::move(goods));
    }
    Pricing::Amounts amounts;
    // Without shop rules the amounts stay default, so the totals show what a default
    // `Pricing::Amounts` holds. Pricing is for pick-up, so no delivery price enters the totals.
    if (auto shop = Checkout::shopRules(db, outletId))
        amounts = Pricing::amounts(*shop, Checkout::toBuy(lines), Pricing::Delivery::PickUp, nullptr);
    // "priceTotalApp" is the total after the full reduction, e.g. 120 with 20 off gives 100. Cash
    // back and payment fee are always 0.
    return {{"cartItems", items},
            {"priceTotalApp", Pricing::text(amounts.priceTotal - amounts.reduction)},
            {"priceTotal", Pricing::text(amounts.priceTotal)},
            {"discountTotal", amounts.reduction},
            {"cashBackTotal", 0},
            {"paymentFee", 0}};
}

/// Whether the member may have `wanted` pieces of the goods in the cart.
std::optional<Pricing::Refusal> quantityProblem(Database& db, std::int64_t memberId,
                                                const nlohmann::json& row, std::int64_t wanted) {
    // The goods record is built only for its display name, which is the name used in the refusal.
    const auto record = CatalogueRecords::goods(db, row);
    // The offer in force at the database clock's now decides the per-member limit, and only pieces
    // bought under that same offer count against it.
    const auto offer = GoodsOffers::of(db, row["commoSkuNo"].get<std::string>(), row["price"].get<double>(),
                                       db.clock().now());
    const auto bought = GoodsOffers::boughtUnder(db, memberId, row["productId"].get<std::string>(), offer);
    return Pricing::quantityProblem(record["commoName"].get<std::string>(), row["onShelf"] == 1,
                                    row["stock"].get<std::int64_t>(), offer.perMember, bought, wanted);
}

/// Marks the shop's cart goods in `checked` as checked and the others not.
void setChecks(Database& db, std::int64_t memberId, const std::string& outletId,
               const std::set<std::string>& checked) {
    // Only cart rows of this member whose goods belong to `outletId` are visited: other shops'
    // marks stay, and ids in `checked` that have no row are ignored.
    for (const auto& row :
         db.query("SELECT c.prodNo FROM cart_items c JOIN goods g ON g.productId = c.prodNo "
                  "WHERE c.memberId = ? AND g.outletId = ?",
                  {memberId, outletId})) {
        const auto prodNo = row["prodNo"].get<std::string>();
        db.run("UPDATE cart_items SET checked = ? WHERE memberId = ? AND prodNo = ?",
               {std::int64_t{checked.count(prodNo) ? 1 : 0}, memberId, prodNo});
    }
}

/// The numbers in the list as the cart stores them (product ids); unknown numbers are dropped.
std::set<std::string> productIds(Database& db, const std::string& list) {
    // Each number is matched by product id, commodity number or SKU number, and its product id is
    // kept, so two numbers for the same goods give one id.
    std::set<std::string> out;
    for (const auto& number : numberList(list)) {
        auto goods = CatalogueRecords::findGoods(db, number);
        if (goods.is_object())
            out.insert(goods["productId"].get<std::string>());
    }
    return out;
}

}  // namespace

// `db` is captured by reference, so it must outlive the router's handlers.
void CartRequests::install(Router& router, Database& db) {
    router.json(
        "GET", "dezi/cart2/addprotocart.ihtml", Access::Member, Source::QueryData,
        [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
            const auto number = data.text("proNo");
            const auto picUrl = data.text("picUrl", "");
            const auto num = data.quantity("num");
            const auto sellType = data.text("sellType", "");
            if (data.problem())
                return {};
            // Quantities from 1 to 9999 pass; 0, negative or larger numbers are refused before any
            // lookup.
            if (num <= 0 || num > 9999)
                return Envelope::fail("数量错误");
            auto goods = CatalogueRecords::findGoods(db, number);
            if (!goods.is_object())
                return Envelope::fail("商品不存在");
            const auto productId = goods["productId"].get<std::string>();
            auto existing = db.queryOne("SELECT num FROM cart_items WHERE memberId = ? AND prodNo = ?",
                                        {*request.memberId, productId});
            // The limit is checked on what the cart would hold after the add: with 2 already in
            // the cart and 3 added, `total` is 5.
            const auto total = num + (existing.is_object() ? existing["num"].get<std::int64_t>() : 0);
            if (auto problem = quantityProblem(db, *request.memberId, goods, total))
                return refused(problem->code, problem->msg);
            // A new row starts checked. On conflict only `num` changes, so an existing row keeps
            // its first `sellType`, `picUrl` and check mark.
            db.run(
                "INSERT INTO cart_items (memberId, prodNo, num, sellType, picUrl, checked) "
                "VALUES (?, ?, ?, ?, ?, 1) ON CONFLICT (memberId, prodNo) DO UPDATE SET num = excluded.num",
                {*request.memberId, productId, total, sellType, picUrl});
            // The figures are those of the added goods' own shop.
            return Envelope::ok(CatalogueRecords::cartFigures(db, *request.memberId, text(goods["outletId"])),
                                "加入购物车成功");
        });

    router.json("GET", "dezi/cart2/myAllcart.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const double lat = data.number("lat");
                    const double lng = data.number("lng");
                    if (data.problem())
                        return {};
                    auto carts = nlohmann::json::array();
                    // One entry per shop that has goods in this member's cart, in outlet id order.
                    for (const auto& row :
                         db.query("SELECT DISTINCT g.outletId FROM cart_items c JOIN goods g "
                                  "ON g.productId = c.prodNo WHERE c.memberId = ? ORDER BY g.outletId",
                                  {*request.memberId})) {
                        const auto outletId = row["outletId"].get<std::string>();
                        auto shop = CatalogueRecords::shop(db, outletId);
                        // A shop that `CatalogueRecords::shop` does not return (unknown or closed)
                        // is left out, though its cart rows stay stored.
                        if (shop.is_null())
                            continue;
                        auto cart = shopCart(db, *request.memberId, outletId);
                        // The shop's coordinates come back from the record as six-decimal strings,
                        // so they are parsed again for the distance.
                        const double d =
                            GeoDistance::metres(lat, lng, std::stod(shop["latitude"].get<std::string>()),
                                                std::stod(shop["longitude"].get<std::string>()));
                        // Delivery is possible when the client's point lies within the shop's
                        // radius; a distance equal to the radius counts as inside.
                        cart["hasDelivery"] = d <= shop["deliveryRadius"].get<double>() ? 1 : 0;
                        cart["outletInfo"] = shop;
                        carts.push_back(std::move(cart));
                    }
                    return Envelope::ok(carts);
                });

    router.json("GET", "dezi/cart2/checkcartprod.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto prodNos = data.text("prodNos");
                    const auto outlet = data.text("outlet");
                    if (data.problem())
                        return {};
                    // The list sets the marks exactly: goods of this shop that are missing from it
                    // become unchecked.
                    setChecks(db, *request.memberId, outlet, productIds(db, prodNos));
                    return Envelope::ok(shopCart(db, *request.memberId, outlet));
                });

    router.json("GET", "dezi/cart2/updatecartprodByNew.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto checkprods = data.text("checkprods");
                    const auto number = data.text("proNo");
                    const auto num = data.quantity("num");
                    const auto outlet = data.text("outlet");
                    if (data.problem())
                        return {};
                    auto goods = CatalogueRecords::findGoods(db, number);
                    if (!goods.is_object())
                        return Envelope::fail("商品不存在");
                    if (num <= 0 || num > 9999)
                        return Envelope::fail("数量错误");
                    // Unlike the add request, the new quantity replaces the stored one, so the
                    // limit is checked on `num` itself. This check comes before the cart row is
                    // looked for.
                    if (auto problem = quantityProblem(db, *request.memberId, goods, num))
                        return refused(problem->code, problem->msg);
                    const auto productId = goods["productId"].get<std::string>();
                    const auto line =
                        db.queryOne("SELECT checked FROM cart_items WHERE memberId = ? AND prodNo = ?",
                                    {*request.memberId, productId});
                    if (!line.is_object())
                        return Envelope::fail("购物车中没有该商品");
                    db.run("UPDATE cart_items SET num = ? WHERE memberId = ? AND prodNo = ?",
                           {num, *request.memberId, productId});
                    // "checkprods" lists the shop's other checked goods; the changed one keeps its mark.
                    auto checked = productIds(db, checkprods);
                    // The line's mark as stored before this request is what the changed goods
                    // keep, whatever "checkprods" holds.
                    if (line["checked"] == 1)
                        checked.insert(productId);
                    setChecks(db, *request.memberId, outlet, checked);
                    return Envelope::ok(shopCart(db, *request.memberId, outlet));
                });

    router.json("GET", "dezi/cart2/delcartpro.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    data.text("prods");
                    const auto prod = data.text("prod");
                    const auto outlet = data.text("outlet");
                    if (data.problem())
                        return {};
                    // "prods" is the shop's list as the cart screen forms it; the check marks stay as stored.
                    for (const auto& productId : productIds(db, prod))
                        db.run("DELETE FROM cart_items WHERE memberId = ? AND prodNo = ?",
                               {*request.memberId, productId});
                    return Envelope::ok(shopCart(db, *request.memberId, outlet));
                });

    router.json("GET", "dezi/cart/delpro.ihtml", Access::Member, Source::QueryData,
                [&db](const BackendRequest& request, DataReader& data) -> nlohmann::json {
                    const auto prod = data.text("prod");
                    if (data.problem())
                        return {};
                    // The figures of the shop whose goods went: the screen that deleted them shows that shop.
                    std::string outletId;
                    // The ids come in set order, so the shop is that of the goods with the
                    // smallest product id. When no number is known, nothing is deleted and
                    // `outletId` stays empty.
                    for (const auto& productId : productIds(db, prod)) {
                        if (outletId.empty())
                            outletId = text(CatalogueRecords::findGoods(db, productId)["outletId"]);
                        db.run("DELETE FROM cart_items WHERE memberId = ? AND prodNo = ?",
                               {*request.memberId, productId});
                    }
                    return Envelope::ok(CatalogueRecords::cartFigures(db, *request.memberId, outletId));
                });
}

}  // namespace vomo::tools
