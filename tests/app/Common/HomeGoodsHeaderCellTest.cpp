/*
 * Checks HomeGoodsHeaderCell's promotion badge and its row look. Each case feeds the cell one
 * group and then another, because some types change nothing and the badge keeps what the earlier
 * group left.
 */
#include "app/Common/HomeGoodsHeaderCell.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace {

using nlohmann::json;

TEST(HomeGoodsHeaderCellTest, BadgeByTheGroupsType) {
    struct Case {
        json before;  // the group the cell showed last
        json group;
        bool shown;
        std::string picture;
    };
    // Types 2 and 3 show their badge, as a number or a string; 0 and 7 hide it but keep the
    // picture; type 1 or no type keep both visibility and picture, so after a type 0 start the
    // badge stays hidden with no picture.
    const std::vector<Case> cases = {
        {json::object(), {{"type", 2}, {"words", "限购"}}, true, "限购"},
        {json::object(), {{"type", "3"}}, true, "满减"},
        {{{"type", 3}}, {{"type", 0}}, false, "满减"},
        {{{"type", 2}}, {{"type", 7}}, false, "限购"},
        // 1 and a missing type leave the badge as the group before left it.
        {{{"type", 2}}, {{"type", 1}}, true, "限购"},
        {{{"type", 3}}, {{"words", "满100减20"}}, true, "满减"},
        {{{"type", 0}}, {{"type", 1}}, false, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.dump() + " then " + c.group.dump());
        vomo::HomeGoodsHeaderCell cell;
        cell.setDataDic(c.before);
        cell.setDataDic(c.group);
        // The cell keeps the group exactly as given.
        EXPECT_EQ(cell.dataDic, c.group);
        EXPECT_EQ(!cell.imgView->isHidden(), c.shown);
        const auto& image = cell.imgView->image();
        EXPECT_EQ(image ? image->name() : "none", c.picture);
    }
}

TEST(HomeGoodsHeaderCellTest, LightGreyRowWithoutMargins) {
    vomo::HomeGoodsHeaderCell cell;
    EXPECT_EQ(cell.layoutMargins, (platform::ui::EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(cell.backgroundColor(), platform::ui::Color::colorWithWhite(0.95, 1));
    EXPECT_EQ(cell.reuseIdentifier(), "HomeGoodsHeaderCell");
}

}  // namespace
