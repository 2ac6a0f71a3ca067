/*
 * Builds the day's flash sales from the flash_slots table and finds them again by id. slots()
 * reads the slots and sorts them by their second after midnight. saleAt() turns an index counted
 * across days into one Sale, which ends when the next index starts. around() finds the index of
 * the slot running now and takes count sales in a row from it, and running() takes the first of
 * those. byId() reads the date in the id back to a day and rebuilds the sale to check the id.
 */
#include "tools/backend/FlashSales.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tools/backend/Database.h"
#include "tools/backend/ShopTime.h"

namespace vomo::tools {

namespace {

struct Slot {
    std::string slotNo, title, startTime;
    std::int64_t second;  // after local midnight
};

std::vector<Slot> slots(Database& db) {
    std::vector<Slot> out;
    for (const auto& row : db.query("SELECT slotNo, startTime, title FROM flash_slots")) {
        const auto second = ShopTime::parseHourMinute(row["startTime"].get<std::string>());
        // Only starts that parse to a second inside one day, [0, kDay), are kept; any other slot
        // row is left out.
        if (second >= 0 && second < ShopTime::kDay)
            out.push_back({row["slotNo"], row["title"], row["startTime"], second});
    }
    // Sorting makes index k the k-th start of every day, which saleAt's modulo and around's search
    // depend on.
    std::sort(out.begin(), out.end(), [](const Slot& a, const Slot& b) { return a.second < b.second; });
    return out;
}

/// The `index`-th sale start counted over the days: index k of day d is slots[k % n] on day d + k / n.
FlashSales::Sale saleAt(const std::vector<Slot>& all, std::int64_t dayStart, std::int64_t index) {
    const auto n = static_cast<std::int64_t>(all.size());
    // This is floor division, so negative indices reach earlier days: with n = 3, index -1 gives
    // day -1 and slot 2 (yesterday's last), and index 4 gives day 1, slot 1. Callers only come
    // here with at least one slot, so n is never zero.
    const auto day = index >= 0 ? index / n : -((-index + n - 1) / n);
    const auto& slot = all[static_cast<std::size_t>(index - day * n)];
    const auto nextIndex = index + 1;
    const auto nextDay = nextIndex >= 0 ? nextIndex / n : -((-nextIndex + n - 1) / n);
    const auto& next = all[static_cast<std::size_t>(nextIndex - nextDay * n)];
    FlashSales::Sale sale;
    sale.slotNo = slot.slotNo;
    sale.title = slot.title;
    sale.startTime = slot.startTime;
    sale.startsAt = dayStart + day * ShopTime::kDay + slot.second;
    // The end is the start of the next index, which may fall on the next day: the day's last slot
    // runs until the first slot of the next day.
    sale.endsAt = dayStart + nextDay * ShopTime::kDay + next.second;
    sale.saleId = slot.slotNo + "-" + ShopTime::compactDate(sale.startsAt);
    return sale;
}

}  // namespace

std::vector<FlashSales::Sale> FlashSales::around(Database& db, std::int64_t now, std::size_t count) {
    const auto all = slots(db);
    std::vector<Sale> out;
    if (all.empty())
        return out;
    const auto dayStart = ShopTime::startOfDay(now);
    const auto second = now - dayStart;
    // The last slot that has started today; before the first one, yesterday's last.
    std::int64_t index = -1;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // The list is sorted, so the last match is the latest slot that has started by now.
        if (all[k].second <= second)
            index = static_cast<std::int64_t>(k);
    }
    // A count of 0 gives an empty list even when slots exist.
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(saleAt(all, dayStart, index + static_cast<std::int64_t>(k)));
    return out;
}

std::optional<FlashSales::Sale> FlashSales::running(Database& db, std::int64_t now) {
    auto sales = around(db, now, 1);
    if (sales.empty())
        return std::nullopt;
    return sales.front();
}

std::optional<FlashSales::Sale> FlashSales::byId(Database& db, const std::string& saleId) {
    const auto dash = saleId.rfind('-');
    // The id needs a dash followed by exactly eight characters; rfind takes the last dash, so a
    // slotNo that holds dashes still splits correctly.
    if (dash == std::string::npos || saleId.size() != dash + 9)
        return std::nullopt;
    const auto slotNo = saleId.substr(0, dash);
    const auto date = saleId.substr(dash + 1);
    // Find the day by walking from a day near it: the date text is the local date of the sale's start.
    auto row = db.queryOne(
        "SELECT CAST(strftime('%s', substr(?1, 1, 4) || '-' || substr(?1, 5, 2) || '-' || substr(?1, 7, 2)) "
        "AS INTEGER) AS t",
        {date});
    // SQLite's strftime gives NULL for a date it cannot read, so such an id yields no sale.
    if (!row.is_object() || !row["t"].is_number_integer())
        return std::nullopt;
    const auto all = slots(db);
    // Half a day past the date's midnight as strftime counts it, so startOfDay lands on that date
    // even when ShopTime's day is shifted from it by less than twelve hours.
    const auto dayStart = ShopTime::startOfDay(row["t"].get<std::int64_t>() + ShopTime::kDay / 2);
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k].slotNo != slotNo)
            continue;
        auto sale = saleAt(all, dayStart, static_cast<std::int64_t>(k));
        // The rebuilt id must match exactly, so a date that does not come back the same from
        // compactDate yields no sale.
        if (sale.saleId == saleId)
            return sale;
    }
    return std::nullopt;
}

}  // namespace vomo::tools
