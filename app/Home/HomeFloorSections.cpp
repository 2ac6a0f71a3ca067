/*
 * Builds the home page's table sections from the floor reply. addFloors walks the floors in order.
 * For each floor that gets a section, it appends a style to allFloorArr and a (style, position)
 * pair to allSectionIndexArr. It files the built items in that style's dictionary under the
 * floor's position. addRecommendPage appends recommendation rows to one shared list and adds the
 * recommend section once. style, key and items answer the table's per-section questions from these
 * lists. addFloors never empties anything, so a fresh reply needs clear first or its sections
 * follow the old ones.
 */
#include "app/Home/HomeFloorSections.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Common/SeckillCountdown.h"
#include "app/Home/FloorItemBuilder.h"
#include "app/Home/IndexFloorModel.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace fd = platform::foundation;

namespace {

// Only these five styles get a section. A "secKill" floor still has its items built and stored,
// but no section points at them, and any other style is skipped outright.
bool getsSection(std::string_view style) {
    return style == "banner" || style == "channel" || style == "promotion" || style == "nearbyCoupon" ||
           style == "s004";
}

void giveDeadlines(HomeFloorSections::Items& items, double now) {
    for (auto& item : items) {
        item->secKillDeadline = SeckillCountdown::deadlineFor(*item, now);
    }
}

}  // namespace

void HomeFloorSections::clear() {
    afterBannerDic.clear();
    afterClassifyDic.clear();
    afterPromotionDic.clear();
    afterPromotionBannerDic.clear();
    afterSeckillDic.clear();
    afterNearbyCouponDic.clear();
    afterS004Dic.clear();
    afterRecommendDic.clear();
    allFloorArr.clear();
    allSectionIndexArr.clear();
    allSectionFloorDic.clear();
    recommendArray->clear();
}

void HomeFloorSections::addFloors(const nlohmann::json& floors, double now) {
    if (!floors.is_array()) {
        return;
    }
    for (std::size_t i = 0; i < floors.size(); ++i) {
        auto floor = fd::sharedObjectWithKeyValues<IndexFloorModel>(fd::valueAtIndex(floors, i));
        const std::string style = floor->floorStyle.value_or(std::string());
        // The key is the floor's position in the reply, not the section number. For floors banner,
        // secKill, s004, section 0 has key "0" and section 1 has key "2", and the flash-sale items
        // sit in afterSeckillDic["1"].
        const std::string key = std::to_string(i);
        if (getsSection(style)) {
            allSectionIndexArr.emplace_back(style, key);
            allFloorArr.push_back(style);
        }
        if (style == "banner") {
            afterBannerDic[key] = FloorItemBuilder::buildItems(floor->floorCellData, style);
        } else if (style == "channel") {
            afterClassifyDic[key] = FloorItemBuilder::buildItems(floor->floorCellData, style);
        } else if (style == "promotion") {
            afterPromotionBannerDic[key] = FloorItemBuilder::buildItems(floor->bannerData, style);
            // A promotion floor keeps two lists under one key: banner items from bannerData, and
            // goods from floorCellData cut into rows of three. Only the goods builder is given the
            // floor itself.
            afterPromotionDic[key] =
                rowsOfThree(FloorItemBuilder::buildItems(floor->floorCellData, style, floor));
        } else if (style == "secKill") {
            auto items = FloorItemBuilder::buildItems(floor->floorCellData, style);
            giveDeadlines(items, now);
            afterSeckillDic[key] = std::move(items);
        } else if (style == "nearbyCoupon") {
            afterNearbyCouponDic[key] = FloorItemBuilder::buildItems(floor->floorCellData, style);
        } else if (style == "s004") {
            auto items = FloorItemBuilder::buildItems(floor->floorCellData, style);
            giveDeadlines(items, now);
            afterS004Dic[key] = std::move(items);
        }
    }
}

void HomeFloorSections::addRecommendPage(const nlohmann::json& items) {
    const auto built = FloorItemBuilder::buildItems(items, FloorItemBuilder::kRecommendStyle);
    // An empty page changes nothing, so the recommend section never appears without rows.
    if (built.empty()) {
        return;
    }
    for (auto& row : rowsOfThree(built)) {
        recommendArray->push_back(std::move(row));
    }
    // The key is the section count at call time. On the first page it equals the index the
    // recommend section is about to take (N floors give key "N"). Later pages file the same shared
    // list under "N+1" and append index entries that key() never reaches, since it stops at
    // sectionCount.
    const std::string count = std::to_string(allFloorArr.size());
    const std::string recommend(kRecommend);
    afterRecommendDic[count] = recommendArray;
    allSectionFloorDic[recommend] = recommendArray;
    allSectionIndexArr.emplace_back(recommend, count);
    if (!hasStyle(kRecommend)) {
        allFloorArr.push_back(recommend);
    }
}

std::string HomeFloorSections::style(long section) const {
    if (section < 0 || section >= sectionCount()) {
        return {};
    }
    return allFloorArr[static_cast<std::size_t>(section)];
}

std::string HomeFloorSections::key(long section) const {
    if (section < 0 || section >= sectionCount() ||
        static_cast<std::size_t>(section) >= allSectionIndexArr.size()) {
        return {};
    }
    return allSectionIndexArr[static_cast<std::size_t>(section)].second;
}

bool HomeFloorSections::hasStyle(std::string_view wanted) const {
    for (const auto& style : allFloorArr) {
        if (style == wanted) {
            return true;
        }
    }
    return false;
}

const HomeFloorSections::Items& HomeFloorSections::items(const std::map<std::string, Items>& dictionary,
                                                         long section) const {
    // A static empty list answers a missing key, so the returned reference stays valid even when
    // nothing matches. Stored keys are all decimal numbers, so the empty key of an out-of-range
    // section finds nothing.
    static const Items none;
    auto found = dictionary.find(key(section));
    return found == dictionary.end() ? none : found->second;
}

std::optional<double> HomeFloorSections::earliestSaleDeadline(double now) const {
    std::optional<double> earliest;
    for (const auto& [key, items] : afterS004Dic) {
        for (const auto& item : items) {
            const auto& deadline = item->secKillDeadline;
            // Missing deadlines and those at or before now are skipped. With now 120 and deadlines
            // 100, 250 and none, the result is 250; with nothing left it is empty.
            if (deadline && *deadline > now && (!earliest || *deadline < *earliest)) {
                earliest = deadline;
            }
        }
    }
    return earliest;
}

HomeFloorSections::Rows HomeFloorSections::rowsOfThree(const Items& items) {
    Rows rows;
    // Seven items give rows [0,1,2], [3,4,5] and [6]; no items give no rows.
    for (std::size_t i = 0; i < items.size(); i += 3) {
        rows.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(i),
                          items.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, items.size())));
    }
    return rows;
}

}  // namespace vomo
