#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vomo::tools {

class Database;

/// The daily flash sales: each slot of the day ("10:00") starts a sale that lasts until the next slot
/// starts, so one sale always runs. A sale is one slot on one day ("S10-20260520"); per-member limits count
/// within it. Everything comes from the back end's clock.
class FlashSales {
  public:
    struct Sale {
        std::string saleId;     // "S10-20260520"
        std::string slotNo;     // "S10"
        std::string title;      // "上午场"
        std::string startTime;  // "10:00"
        std::int64_t startsAt = 0;
        std::int64_t endsAt = 0;
    };

    /// The sale running at `now` followed by the next `count - 1` ones; empty without slots.
    static std::vector<Sale> around(Database& db, std::int64_t now, std::size_t count = 3);
    static std::optional<Sale> running(Database& db, std::int64_t now);
    /// A sale by its id, if its slot exists and the id names a real day.
    static std::optional<Sale> byId(Database& db, const std::string& saleId);
};

}  // namespace vomo::tools
