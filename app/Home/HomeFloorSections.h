#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vomo {

class FloorCellData;

/// The home page's section model: which floor of the reply each table section shows, and the items of
/// every floor, kept by the floor's position in the reply (a floor that gets no section, "secKill" or an
/// unknown style, still uses up its position). The recommended goods follow as a last section of rows of
/// three, which later pages extend.
///
/// Owned by the home page (`IndexVC::sections`); rebuilt from scratch by every floor reply with code "0".
class HomeFloorSections {
  public:
    using Item = std::shared_ptr<FloorCellData>;
    using Items = std::vector<Item>;
    using Rows = std::vector<Items>;

    static constexpr std::string_view kRecommend = "recommend";

    // Items by floor position ("0" for the reply's first floor).
    std::map<std::string, Items> afterBannerDic;
    std::map<std::string, Items> afterClassifyDic;
    /// A promotion floor's goods, in rows of three.
    std::map<std::string, Rows> afterPromotionDic;
    std::map<std::string, Items> afterPromotionBannerDic;
    std::map<std::string, Items> afterSeckillDic;
    std::map<std::string, Items> afterNearbyCouponDic;
    std::map<std::string, Items> afterS004Dic;
    /// The recommendation rows under the section count at which they were added (the same shared list).
    std::map<std::string, std::shared_ptr<Rows>> afterRecommendDic;
    /// One style per section, in section order.
    std::vector<std::string> allFloorArr;
    /// One (style, key) entry per section; the recommendation pages append one entry each.
    std::vector<std::pair<std::string, std::string>> allSectionIndexArr;
    std::map<std::string, std::shared_ptr<Rows>> allSectionFloorDic;
    /// Rows of up to three recommended items, shared with the two dictionaries above.
    std::shared_ptr<Rows> recommendArray = std::make_shared<Rows>();

    /// Empties every list (the recommendation rows in place).
    void clear();
    /// Adds the floors of a reply ("obj"."data") in order. Flash-sale items ("secKill", "s004") get
    /// their deadline on the main loop's clock, `now` + their remaining time.
    void addFloors(const nlohmann::json& floors, double now);
    /// Adds a page of recommended items as rows of three, and the recommendation section the first time.
    void addRecommendPage(const nlohmann::json& items);

    long sectionCount() const { return static_cast<long>(allFloorArr.size()); }
    /// The style of `section`, or empty.
    std::string style(long section) const;
    /// The key of `section`'s items, or empty.
    std::string key(long section) const;
    bool hasStyle(std::string_view style) const;
    /// The items of the floor of a section of that style (empty when none).
    const Items& items(const std::map<std::string, Items>& dictionary, long section) const;
    /// The earliest end, after `now`, of a flash sale shown in an "s004" floor.
    std::optional<double> earliestSaleDeadline(double now) const;

    /// Cuts `items` into rows of three consecutive items (the last may be shorter).
    static Rows rowsOfThree(const Items& items);
};

}  // namespace vomo
