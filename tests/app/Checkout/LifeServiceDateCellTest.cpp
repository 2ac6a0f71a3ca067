/*
 * Tests LifeServiceDateCell, a row of three date buttons built in code. The buttons are filled
 * from a list of SupportServiceTime records and report taps to a delegate. Layout is checked
 * before any data is set. After that, setDataArray shows one button per record and hides the rest,
 * and it turns red every button whose text equals the cell's dic "serviceData" string.
 * DateCellRecorder acts as the delegate, and dates() turns plain texts into records.
 */
#include "app/Checkout/LifeServiceDateCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/LifeServiceDateCellDelegate.h"
#include "app/Checkout/SupportServiceTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace {

using platform::ui::Color;
using platform::ui::Control;
using vomo::LifeServiceDateCell;
using vomo::SupportServiceTime;

// Records the text of each date the cell reports, in tap order, so the whole sequence can be
// compared at once.
struct DateCellRecorder : vomo::LifeServiceDateCellDelegate {
    std::vector<std::string> dates;
    void lifeServiceDateCellBtnClick(SupportServiceTime& date) override {
        // A record without a text is logged as "?", so such a report still shows up in the
        // comparison.
        dates.push_back(date.serviceDateText.value_or("?"));
    }
};

std::vector<std::shared_ptr<SupportServiceTime>> dates(const std::vector<std::string>& texts) {
    std::vector<std::shared_ptr<SupportServiceTime>> out;
    for (const auto& text : texts) {
        auto date = std::make_shared<SupportServiceTime>();
        date->serviceDateText = text;
        out.push_back(date);
    }
    return out;
}

TEST(LifeServiceDateCellTest, ThreeButtonsMadeInCodeSideBySide) {
    LifeServiceDateCell cell;
    // Two outer margins and two gaps of 10 use up 40 of the screen width, and the rest is split
    // three ways. On a 375-wide screen each button is 335/3 ≈ 111.67 wide, and the third starts at
    // 10 + 2 × 121.67 ≈ 253.33 and ends 10 short of the edge.
    const double width = (platform::ui::Screen::mainScreen().bounds().size.width - 40) / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        auto& button = cell.dateButton(i);
        EXPECT_EQ(button.tag, 3000 + static_cast<long>(i));
        EXPECT_TRUE(button.isHidden());
        EXPECT_DOUBLE_EQ(button.frame().origin.x, 10 + static_cast<double>(i) * (width + 10));
        EXPECT_EQ(button.frame().origin.y, 10);
        EXPECT_DOUBLE_EQ(button.frame().size.width, width);
        EXPECT_EQ(button.frame().size.height, 35);
        EXPECT_EQ(button.layer().borderWidth, 2);
        EXPECT_EQ(button.layer().cornerRadius, 4);
        EXPECT_EQ(button.titleLabel().font.pointSize, 14);
        // Tags 3000 to 3002 let the content view find each button again.
        EXPECT_EQ(cell.contentView().viewWithTag(3000 + static_cast<long>(i)), &button);
    }
}

TEST(LifeServiceDateCellTest, OneTwoOrThreeDatesWithTheChosenOneInRed) {
    const Color grey = Color::colorWithRGB255(238, 238, 238);
    struct Case {
        std::vector<std::string> texts;
        const char* chosen;
        std::vector<bool> red;
    };
    const std::vector<Case> cases = {
        {{"5月1日"}, "5月1日", {true}},
        {{"5月1日", "5月2日"}, "5月2日", {false, true}},
        {{"5月1日", "5月2日", "5月3日"}, "", {false, false, false}},
        {{"周六", "周六", "周日"}, "周六", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.texts.size()) + " dates, chosen " + c.chosen);
        LifeServiceDateCell cell;
        // The choice is matched by text, not position. In the last case both buttons with the same
        // text turn red, and an empty choice leaves every button black with a grey border.
        cell.dic = std::make_shared<nlohmann::json>(nlohmann::json{{"serviceData", c.chosen}});
        cell.setDataArray(dates(c.texts));
        for (std::size_t i = 0; i < 3; ++i) {
            auto& button = cell.dateButton(i);
            if (i >= c.texts.size()) {
                EXPECT_TRUE(button.isHidden()) << i;
                continue;
            }
            EXPECT_FALSE(button.isHidden());
            EXPECT_EQ(button.titleForState(Control::Normal), c.texts[i]);
            EXPECT_EQ(button.titleColorForState(Control::Normal),
                      c.red[i] ? Color::redColor() : Color::blackColor());
            EXPECT_EQ(button.layer().borderColor, c.red[i] ? Color::redColor() : grey);
        }
    }
}

TEST(LifeServiceDateCellTest, AReusedRowWithFewerDatesHidesThePlacesItNoLongerFills) {
    LifeServiceDateCell cell;
    cell.setDataArray(dates({"5月1日", "5月2日", "5月3日"}));
    // A reused row keeps its buttons, so the second call must hide the places the first one
    // filled.
    cell.setDataArray(dates({"5月4日"}));
    EXPECT_FALSE(cell.dateButton(0).isHidden());
    EXPECT_TRUE(cell.dateButton(1).isHidden());
    EXPECT_TRUE(cell.dateButton(2).isHidden());
}

TEST(LifeServiceDateCellTest, ATapReportsItsDateAndATapBeyondTheCountNothing) {
    LifeServiceDateCell cell;
    auto screen = std::make_shared<DateCellRecorder>();
    // A tap before any delegate is set must do nothing.
    cell.dateButton(0).tap();  // no delegate
    cell.delegate = screen;
    cell.setDataArray(dates({"5月1日", "5月2日"}));
    cell.dateButton(1).tap();
    cell.dateButton(0).tap();
    // Calling btnClick directly reaches a hidden place that a real tap could not, and the cell
    // reports nothing for it.
    cell.btnClick(cell.dateButton(2));  // a place the row does not fill
    EXPECT_EQ(screen->dates, (std::vector<std::string>{"5月2日", "5月1日"}));
    // After an empty list, even the first place reports nothing.
    cell.setDataArray({});
    cell.btnClick(cell.dateButton(0));
    EXPECT_EQ(screen->dates.size(), 2u);
}

}  // namespace
