/*
 * Works out a goods' current offer and counts what a member bought under it. of() starts from the
 * goods' own price and looks up the goods in flash_goods for the running sale and the next two. A
 * running sale returns a Flash offer at once. Otherwise the first later sale of the same day that
 * lists the goods is announced, and then a limit_offers window covering now, if there is one, sets
 * the kind, price and info lines. boughtUnder() sums a member's pieces bought under the offer's
 * key within its window.
 */
#include "tools/backend/GoodsOffers.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tools/backend/Database.h"
#include "tools/backend/FlashSales.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

std::string money(double amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}

}  // namespace

GoodsOffers::Offer GoodsOffers::of(Database& db, const std::string& commoSkuNo, double ownPrice,
                                   std::int64_t now) {
    Offer offer;
    offer.price = ownPrice;
    // These are the running sale and the next two; a slot that does not list this goods is
    // skipped, so the announced sale may be the second one after the running one.
    const auto sales = FlashSales::around(db, now, 3);
    for (std::size_t k = 0; k < sales.size(); ++k) {
        const auto& sale = sales[k];
        auto row = db.queryOne("SELECT price, perMember FROM flash_goods WHERE slotNo = ? AND commoSkuNo = ?",
                               {sale.slotNo, commoSkuNo});
        if (!row.is_object())
            continue;
        const auto perMember = row["perMember"].get<std::int64_t>();
        const auto price = row["price"].get<double>();
        const auto period = sale.startTime + "-" + ShopTime::hourMinute(sale.endsAt);
        // Index 0 is the running sale, so its price applies now; for example, a sale ending 600 s
        // from now gives timeRemainMs 600000.
        if (k == 0) {
            offer.kind = Kind::Flash;
            offer.price = price;
            offer.perMember = perMember;
            offer.key = "flash:" + sale.saleId;
            offer.windowStart = sale.startsAt;
            offer.windowEnd = sale.endsAt;
            offer.secKillState = "1";
            offer.timeRemainMs = (sale.endsAt - now) * 1000;
            offer.timeRemainName = "距本场结束";
            offer.infoList = {"秒杀价¥" + money(price) + "，每人限购" + std::to_string(perMember) + "件",
                              "本场" + period + "，售完即止"};
            return offer;
        }
        // Only the next sale of the same day is announced on the goods.
        if (ShopTime::startOfDay(sale.startsAt) != ShopTime::startOfDay(now))
            break;
        // An upcoming sale changes no price, kind or key; it only fills the countdown and the info
        // lines.
        offer.secKillState = "2";
        offer.timeRemainMs = (sale.startsAt - now) * 1000;
        offer.timeRemainName = "距开抢";
        offer.infoList = {"秒杀价¥" + money(price) + "，" + sale.startTime + "开抢",
                          "每人限购" + std::to_string(perMember) + "件"};
        break;
    }
    auto limit = db.queryOne(
        "SELECT price, perMember, startsAt, endsAt FROM limit_offers WHERE commoSkuNo = ? AND startsAt <= ? "
        "AND ? < endsAt",
        {commoSkuNo, now, now});
    // This is reached only when no flash sale is running. It replaces price and info lines, but
    // leaves secKillState and the countdown of any upcoming sale as they were set.
    if (limit.is_object()) {
        offer.kind = Kind::Limit;
        offer.price = limit["price"].get<double>();
        offer.perMember = limit["perMember"].get<std::int64_t>();
        offer.key = "limit";
        offer.windowStart = limit["startsAt"].get<std::int64_t>();
        offer.windowEnd = limit["endsAt"].get<std::int64_t>();
        offer.infoList = {"每人限购" + std::to_string(offer.perMember) + "件"};
    }
    return offer;
}

std::int64_t GoodsOffers::boughtUnder(Database& db, std::int64_t memberId, const std::string& productId,
                                      const Offer& offer) {
    // Without an offer there is nothing to count, and no query runs.
    if (offer.kind == Kind::None)
        return 0;
    // COALESCE turns the NULL sum of no rows into 0. A flash key holds the sale id, so each sale
    // counts on its own. Only orders committed within [windowStart, windowEnd) count, and only
    // those whose basicState is not 2.
    auto row = db.queryOne(
        "SELECT COALESCE(SUM(i.quantity), 0) AS n FROM order_items i JOIN orders o ON o.orderNo = i.orderNo "
        "WHERE o.memberId = ? AND o.committed = 1 AND o.basicState <> 2 AND i.productId = ? AND i.offer = ? "
        "AND o.committedAt >= ? AND o.committedAt < ?",
        {memberId, productId, offer.key, offer.windowStart, offer.windowEnd});
    return row.is_object() ? row["n"].get<std::int64_t>() : 0;
}

}  // namespace vomo::tools
