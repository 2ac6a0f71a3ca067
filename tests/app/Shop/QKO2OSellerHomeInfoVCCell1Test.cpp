/*
 * Checks how QKO2OSellerHomeInfoVCCell1 turns a list of promotion tags into rows of views that are
 * found by tag. Each row has a badge image at 3000 plus the index and a label at 8000 plus the
 * index. A tappable tag also gets a full-width button at 13000 plus the index and an arrow image.
 * Each test fills a cell through setDataArray on the 375-point main screen that SetUp installs. It
 * then reads frames, images and texts back through viewWithTag, or fires buttons and reads what
 * the recording delegate received.
 */
#include "app/Shop/QKO2OSellerHomeInfoVCCell1.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Shop/QKO2OSellerHomeInfoVCCell1Delegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using TagCell = vomo::QKO2OSellerHomeInfoVCCell1;

// Delegate that keeps the sender's tag and the dictionary of every tap, in tap order, so a test
// can tell which line's data each button reported.
struct TagTapRecorder : vomo::QKO2OSellerHomeInfoVCCell1Delegate {
    std::vector<std::pair<long, json>> taps;
    void sellerHomeInfoVCCell1BtnClick(ui::Button& sender, const json& dic) override {
        taps.emplace_back(sender.tag, dic);
    }
};

class QKO2OSellerHomeInfoVCCell1Test : public ::testing::Test {
  protected:
    // The 375-point width fixes the expected button width of 375 and the arrow x of 355. TearDown
    // resets the screen so later tests start without it.
    void SetUp() override { platform::foundation::Screen::setMain({375, 667, 2}); }
    void TearDown() override { platform::foundation::Screen::reset(); }

    // The third type is the string "2" rather than a number. The tests expect it to get a badge
    // and a button like a numeric type.
    static const json& threeTags() {
        static const json tags = {{{"type", 0}, {"words", "满29.00元免配送费"}},
                                  {{"type", 1}, {"words", "新店开业"}},
                                  {{"type", "2"}, {"words", "部分商品限时特价，每人限购"}}};
        return tags;
    }
    /// The arrows of the cell, by their top.
    static std::vector<double> arrowTops(TagCell& cell) {
        // Each matching arrow's x, width and height are checked while its top is collected.
        std::vector<double> tops;
        for (const auto& view : cell.contentView().subviews()) {
            auto* image = dynamic_cast<ui::ImageView*>(view.get());
            if (image != nullptr && image->image() && image->image()->name() == "qko2o_arrow_right") {
                EXPECT_EQ(image->frame().x(), 355);
                EXPECT_EQ(image->frame().width(), 7);
                EXPECT_EQ(image->frame().height(), 15);
                tops.push_back(image->frame().y());
            }
        }
        return tops;
    }
};

TEST_F(QKO2OSellerHomeInfoVCCell1Test, ThreeTagsMakeThreeLinesOfWhichTheTappableCarryAButtonAndAnArrow) {
    TagCell cell;
    cell.setDataArray(threeTags());
    const std::vector<double> tops = {12, 45, 65};
    // Only the type 1 line has no badge image; a missing image compares as the empty name.
    const std::vector<std::string> badges = {"包邮", "", "限购"};
    for (long i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto index = static_cast<std::size_t>(i);
        auto* badge = dynamic_cast<ui::ImageView*>(cell.contentView().viewWithTag(3000 + i));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->image() ? badge->image()->name() : "", badges[index]);
        EXPECT_DOUBLE_EQ(badge->frame().y(), tops[index] + 0.2);
        auto* words = dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(8000 + i));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->text(), threeTags()[index]["words"]);
        EXPECT_EQ(words->frame().y(), tops[index] - 1);
    }
    // The type 0 line has no button; only the two later lines get a 375 by 28 hit area.
    EXPECT_EQ(cell.contentView().viewWithTag(13000), nullptr);
    for (long i : {1L, 2L}) {
        auto* button = dynamic_cast<ui::Button*>(cell.contentView().viewWithTag(13000 + i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->frame(), (ui::Rect{0, tops[static_cast<std::size_t>(i)] - 5, 375, 28}));
    }
    // Each arrow sits one point below its tappable line's top: 45 + 1 and 65 + 1.
    EXPECT_EQ(arrowTops(cell), (std::vector<double>{46, 66}));
}

TEST_F(QKO2OSellerHomeInfoVCCell1Test, AButtonReportsItsOwnTag) {
    TagCell cell;
    auto recorder = std::make_shared<TagTapRecorder>();
    cell.delegate = recorder;
    cell.setDataArray(threeTags());
    // Tapped in reverse order, so each report must follow the tap and carry that button's own tag
    // and line data.
    for (long tag : {13002L, 13001L}) {
        static_cast<ui::Button*>(cell.contentView().viewWithTag(tag))
            ->sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    ASSERT_EQ(recorder->taps.size(), 2u);
    EXPECT_EQ(recorder->taps[0], std::make_pair(13002L, threeTags()[2]));
    EXPECT_EQ(recorder->taps[1], std::make_pair(13001L, threeTags()[1]));
}

TEST_F(QKO2OSellerHomeInfoVCCell1Test, AFilledCellShowsOnlyItsLatestTags) {
    TagCell cell;
    cell.setDataArray(threeTags());
    // Filled again without reuse, and after reuse: the lines of the first list are gone.
    cell.setDataArray(json::array({{{"type", 3}, {"words", "满100.00元减10.00元"}}}));
    // The single type 3 line is tappable, so it brings a button and an arrow. None of the ten
    // views built for the first list remain.
    EXPECT_EQ(cell.contentView().subviews().size(), 4u);  // badge, words, button, arrow
    EXPECT_EQ(dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(8000)).text(), "满100.00元减10.00元");
    EXPECT_EQ(dynamic_cast<ui::ImageView&>(*cell.contentView().viewWithTag(3000)).image()->name(), "满减");
    EXPECT_EQ(cell.contentView().viewWithTag(8001), nullptr);
    // Reuse leaves the content view with no subviews at all.
    cell.prepareForReuse();
    EXPECT_TRUE(cell.contentView().subviews().empty());
}

}  // namespace
