/*
 * Tests how O2ONearbyCouponsVCCell shows one coupon in four lists: nearby (showNearbyCoupon), the
 * coupon centre (showCentreCoupon), history (showHistoryCoupon) and the order's coupon picker
 * (showOrderCoupon). Records are built from JSON through CouponModel's key mapping. A row's
 * visible state is captured in a Look so it can be compared with a never-filled cell, and cases
 * whose fill changes nothing expect that fresh look. A one-section table fixture then checks
 * index-path lookup from the buttons, taps reaching a weakly held delegate, and that a reused cell
 * shows only its new coupon.
 */
#include "app/Common/O2ONearbyCouponsVCCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/O2ONearbyCouponsVCCellDelegate.h"
#include "app/Models/CouponModel.h"
#include "app/Models/Utils.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

using nlohmann::json;
using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::IndexPath;
using platform::ui::TableView;
using vomo::CouponModel;
using vomo::O2ONearbyCouponsVCCell;

CouponModel coupon(const json& row) {
    return platform::foundation::objectWithKeyValues<CouponModel>(row);
}

// An empty name stands for no image, so a view without a picture compares unequal to any named
// one.
std::string imageName(const std::shared_ptr<platform::ui::ImageView>& view) {
    return view->image() ? view->image()->name() : std::string();
}

/// What a shopper sees of a row's state, to compare rows with each other and with a fresh row.
struct Look {
    std::string background;
    std::string buttonBackground;
    std::string statusImage;
    bool statusImageHidden = false;
    std::optional<std::string> clickTitle;
    Color amountColor;
    Color amountDescColor;
    std::string statusText;
    std::string validity;
    AffineTransform arrowTurn;
    bool operator==(const Look&) const = default;
};

Look lookOf(const O2ONearbyCouponsVCCell& cell) {
    return Look{imageName(cell.bgImgView),
                imageName(cell.statusBtnBGImg),
                imageName(cell.statusImgv),
                cell.statusImgv->isHidden(),
                cell.clickBtn->titleForState(Control::Normal),
                cell.amountLbl->textColor,
                cell.amountDescLbl->textColor,
                cell.statusLbl->text(),
                cell.timeLimitDateLbl->text(),
                cell.detailImg->transform()};
}

// The look of a cell that was constructed and never filled; it is the baseline for fills that
// leave a part untouched.
Look freshLook() {
    return lookOf(O2ONearbyCouponsVCCell());
}

struct CouponCellRecorder : vomo::O2ONearbyCouponsVCCellDelegate {
    std::vector<std::string> calls;
    void O2ONearbyCouponsVCCellBtnClick(platform::ui::Button&) override { calls.push_back("main"); }
    void O2ONearbyCouponsVCCellSeeDetailBtnClick(platform::ui::Button&) override {
        calls.push_back("detail");
    }
};

// A coupon with every text field set; with() lays each case's fields over it.
const json kFullCoupon = {
    {"couponsName", "满50减5"},    {"faceValue", 5},
    {"discountText", "满50可用"},  {"limitShopText", "仅限国贸店"},
    {"limitCategoryText", "生鲜"}, {"startTime", "2026-01-01"},
    {"endTime", "2027-12-31"},     {"limitDateText", "每周三可用"},
};

// Copies row and sets each key of more on it, replacing any existing value. A null value stays as
// a JSON null rather than removing the key.
json with(json row, const json& more) {
    for (const auto& [key, value] : more.items()) {
        row[key] = value;
    }
    return row;
}

TEST(O2ONearbyCouponsVCCellTest, CommonTextsPerList) {
    struct Case {
        const char* list;
        std::function<void(O2ONearbyCouponsVCCell&, const CouponModel&)> fill;
        const char* limitUse;
        const char* limitKind;
        const char* validity;
    };
    // Nearby and centre rows put the category text in limitUseDescLbl and the shop text in
    // limitKindLbl. History swaps them, and the picker puts the shop text in both. A face value of
    // 5 prints as 5.00.
    const std::vector<Case> cases = {
        {"nearby", [](auto& cell, const auto& c) { cell.showNearbyCoupon(c, {}); }, "生鲜", "仅限国贸店",
         "有效期:2026-01-01至2027-12-31"},
        {"centre", [](auto& cell, const auto& c) { cell.showCentreCoupon(c, {}); }, "生鲜", "仅限国贸店",
         "有效期:2026-01-01至2027-12-31"},
        {"history", [](auto& cell, const auto& c) { cell.showHistoryCoupon(c); }, "仅限国贸店", "生鲜",
         "有效期:2026-01-01至2027-12-31"},
        {"picker", [](auto& cell, const auto& c) { cell.showOrderCoupon(c, false); }, "仅限国贸店",
         "仅限国贸店", "有效期:2026-01-01至2027-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        O2ONearbyCouponsVCCell cell;
        c.fill(cell, coupon(with(kFullCoupon, {{"fetchState", 1}})));
        EXPECT_EQ(cell.titleLbl->text(), "满50减5");
        EXPECT_EQ(cell.amountLbl->text(), "5.00");
        EXPECT_EQ(cell.limitAmountLbl->text(), "满50可用");
        EXPECT_EQ(cell.limitUseDescLbl->text(), c.limitUse);
        EXPECT_EQ(cell.limitKindLbl->text(), c.limitKind);
        EXPECT_EQ(cell.timeLimitDateLbl->text(), c.validity);

        // A record with nothing in it shows empty texts, never "(null)", and a validity line without dates.
        c.fill(cell, coupon(json{{"fetchState", 1}}));
        for (const auto& label :
             {cell.titleLbl, cell.amountLbl, cell.limitAmountLbl, cell.limitUseDescLbl, cell.limitKindLbl}) {
            EXPECT_EQ(label->text(), "");
        }
        EXPECT_EQ(cell.timeLimitDateLbl->text(), "有效期:至");
        // With only an end date, the line keeps an empty start slot before it.
        c.fill(cell, coupon(json{{"fetchState", 1}, {"endTime", "2027-12-31"}}));
        EXPECT_EQ(cell.timeLimitDateLbl->text(), "有效期:至2027-12-31");
    }
}

TEST(O2ONearbyCouponsVCCellTest, NearbyLooksByClaimStateSchemeTypeAndStartText) {
    const Look fresh = freshLook();
    const Color blue = Color::colorWithRGB255(31, 188, 237);
    const Color red = Color::colorWithRGB255(251, 89, 101);
    const Color grey = Color::darkGrayColor();
    const std::string dates = "有效期:2026-01-01至2027-12-31";
    struct Case {
        json fields;
        const char* background;  // nullptr: the fresh row's look
        const char* buttonBackground;
        const char* title;
        Color amount;
        std::string validity;
    };
    // fetchState 1, as number or string, gives the held look in blue with 去使用. fetchState 0 or
    // absent gives the claimable look in red with 立即领取, unless schemeCanUsed is 0 or "0", which
    // gives the grey sold-out look. Other values such as 2 and −1 change nothing. The validity
    // line shows the dates, except that a claimable or sold-out ts coupon shows limitDateText
    // (empty when null). An empty startTimeStr or an unknown couponsType leaves the line as a
    // fresh row has it.
    const std::vector<Case> cases = {
        {{{"fetchState", 1}, {"couponsType", "ts"}},
         "附近优惠券已领取背景",
         "附近优惠券已领取按钮背景",
         "去使用",
         blue,
         dates},
        {{{"fetchState", "1"}, {"startTimeStr", ""}},
         "附近优惠券已领取背景",
         "附近优惠券已领取按钮背景",
         "去使用",
         blue,
         fresh.validity},
        {{{"fetchState", 1}, {"startTimeStr", "1月1日"}},
         "附近优惠券已领取背景",
         "附近优惠券已领取按钮背景",
         "去使用",
         blue,
         dates},
        {{{"fetchState", 0}, {"schemeCanUsed", "0"}, {"couponsType", "ts"}},
         "附近优惠券大集合已失效背景",
         "o2o个人中心优惠券已过期按钮",
         "已抢光",
         grey,
         "每周三可用"},
        {{{"fetchState", 0}, {"schemeCanUsed", 0}, {"couponsType", "dc"}},
         "附近优惠券大集合已失效背景",
         "o2o个人中心优惠券已过期按钮",
         "已抢光",
         grey,
         dates},
        {{{"fetchState", 0}, {"schemeCanUsed", "3"}, {"couponsType", "dc"}, {"startTimeStr", ""}},
         "个人中心优惠券背景",
         "个人中心优惠券去使用按钮",
         "立即领取",
         red,
         fresh.validity},
        {{{"fetchState", 0}, {"couponsType", "ts"}, {"limitDateText", nullptr}},
         "个人中心优惠券背景",
         "个人中心优惠券去使用按钮",
         "立即领取",
         red,
         ""},
        {{{"fetchState", 0}, {"couponsType", "xx"}},
         "个人中心优惠券背景",
         "个人中心优惠券去使用按钮",
         "立即领取",
         red,
         fresh.validity},
        {{{"couponsType", "dc"}}, "个人中心优惠券背景", "个人中心优惠券去使用按钮", "立即领取", red, dates},
        {{{"fetchState", 2}, {"couponsType", "dc"}},
         nullptr,
         nullptr,
         nullptr,
         fresh.amountColor,
         fresh.validity},
        {{{"fetchState", -1}, {"schemeCanUsed", "0"}},
         nullptr,
         nullptr,
         nullptr,
         fresh.amountColor,
         fresh.validity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        O2ONearbyCouponsVCCell cell;
        cell.showNearbyCoupon(coupon(with(kFullCoupon, c.fields)), {});
        const Look look = lookOf(cell);
        EXPECT_EQ(look.background, c.background ? c.background : fresh.background);
        EXPECT_EQ(look.buttonBackground, c.buttonBackground ? c.buttonBackground : fresh.buttonBackground);
        EXPECT_EQ(look.clickTitle, c.title ? std::optional<std::string>(c.title) : fresh.clickTitle);
        EXPECT_EQ(look.amountColor, c.amount);
        // The amount description takes the amount's colour whenever the look changes, and keeps
        // the fresh colour otherwise.
        EXPECT_EQ(look.amountDescColor, c.background ? c.amount : fresh.amountDescColor);
        EXPECT_EQ(look.validity, c.validity);
        // In every case here the nearby row keeps the status image hidden.
        EXPECT_TRUE(look.statusImageHidden);
    }
}

TEST(O2ONearbyCouponsVCCellTest, CentreLooksByStateAndOpenState) {
    const Look fresh = freshLook();
    const AffineTransform halfTurn = AffineTransform::makeRotation(std::numbers::pi);
    struct Case {
        json fields;
        const char* status;  // nullptr: the fresh row's
        bool expand;
    };
    // couponsState 0 or absent reads 去使用, 1 as number or string reads 已使用, and 2 reads 已过期, each
    // written one character per line. States 3 and 4 keep the fresh status text and background.
    // The expand flag alone turns the detail arrow half a turn, whatever the state.
    const std::vector<Case> cases = {
        {json::object(), "去\n使\n用", false},          {{{"couponsState", 0}}, "去\n使\n用", true},
        {{{"couponsState", "1"}}, "已\n使\n用", false}, {{{"couponsState", 2}}, "已\n过\n期", true},
        {{{"couponsState", 4}}, nullptr, false},        {{{"couponsState", 3}}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump() + (c.expand ? " open" : " closed"));
        O2ONearbyCouponsVCCell cell;
        CouponModel record = coupon(with(kFullCoupon, c.fields));
        record.expand = c.expand;
        cell.showCentreCoupon(record, {});
        EXPECT_EQ(cell.statusLbl->text(), c.status ? c.status : fresh.statusText);
        EXPECT_EQ(cell.statusLbl->numberOfLines, 3);
        EXPECT_EQ(imageName(cell.bgImgView), c.status ? "个人中心优惠券背景" : fresh.background);
        EXPECT_TRUE(cell.statusImgv->isHidden());
        EXPECT_EQ(cell.detailImg->transform(), c.expand ? halfTurn : AffineTransform::identity());
        EXPECT_EQ(cell.timeLimitDateLbl->text(), "有效期:2026-01-01至2027-12-31");
    }
}

TEST(O2ONearbyCouponsVCCellTest, HistoryAndPickerLooks) {
    const Look fresh = freshLook();
    // History titles the button for couponsState 1 or "2"; 0 or a missing state leaves the fresh
    // title.
    const std::vector<std::pair<json, std::optional<std::string>>> history = {
        {{{"couponsState", 1}}, "已使用"},
        {{{"couponsState", "2"}}, "已过期"},
        {{{"couponsState", 0}}, fresh.clickTitle},
        {json::object(), fresh.clickTitle},
    };
    for (const auto& [fields, title] : history) {
        SCOPED_TRACE(fields.dump());
        O2ONearbyCouponsVCCell cell;
        cell.showHistoryCoupon(coupon(with(kFullCoupon, fields)));
        EXPECT_EQ(cell.clickBtn->titleForState(Control::Normal), title);
    }

    O2ONearbyCouponsVCCell cell;
    // A chosen coupon shows the status image named 门店优惠券已选择; unchosen, the row goes back to the
    // fresh image.
    cell.showOrderCoupon(coupon(kFullCoupon), true);
    EXPECT_EQ(imageName(cell.statusImgv), "门店优惠券已选择");
    EXPECT_FALSE(cell.statusImgv->isHidden());
    cell.showOrderCoupon(coupon(kFullCoupon), false);
    EXPECT_EQ(imageName(cell.statusImgv), fresh.statusImage);
}

TEST(O2ONearbyCouponsVCCellTest, TheMainButtonIsNamedByItsWordsAndTheCouponsName) {
    struct Case {
        const char* list;
        json fields;
        std::string name;
    };
    // The button's accessibility label and identifier are both the button's words, a space, then
    // couponsName. The centre uses its vertical status text with the line breaks removed.
    const std::vector<Case> cases = {
        {"nearby, claimable",
         {{"fetchState", 0}, {"couponsName", "鲜果园满50减10"}},
         "立即领取 鲜果园满50减10"},
        {"nearby, held", {{"fetchState", 1}, {"couponsName", "鲜果园满50减10"}}, "去使用 鲜果园满50减10"},
        {"centre: the state text without its line breaks",
         {{"couponsState", 0}, {"couponsName", "便利店3元券"}},
         "去使用 便利店3元券"},
        {"history", {{"couponsState", 2}, {"couponsName", "端午10元券"}}, "已过期 端午10元券"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        O2ONearbyCouponsVCCell cell;
        const auto record = coupon(c.fields);
        // Cases with fetchState go to the nearby fill, couponsState 0 goes to the centre, and any
        // other state goes to history.
        if (c.fields.contains("fetchState")) {
            cell.showNearbyCoupon(record, {});
        } else if (c.fields["couponsState"] == 0) {
            cell.showCentreCoupon(record, {});
        } else {
            cell.showHistoryCoupon(record);
        }
        EXPECT_EQ(cell.clickBtn->accessibilityLabel, c.name);
        EXPECT_EQ(cell.clickBtn->accessibilityIdentifier, c.name);
    }

    // A reused row takes the name of its new coupon and state.
    O2ONearbyCouponsVCCell cell;
    // Filling twice checks that the name is rebuilt from the second coupon rather than kept from
    // the first.
    cell.showNearbyCoupon(coupon({{"fetchState", 0}, {"couponsName", "甲"}}), {});
    cell.showNearbyCoupon(coupon({{"fetchState", 1}, {"couponsName", "乙"}}), {});
    EXPECT_EQ(cell.clickBtn->accessibilityLabel, "去使用 乙");
}

TEST(O2ONearbyCouponsVCCellTest, ARowReusedForAnotherCouponShowsNoneOfThePreviousState) {
    struct Case {
        const char* what;
        std::function<void(O2ONearbyCouponsVCCell&)> first;
        std::function<void(O2ONearbyCouponsVCCell&)> second;
    };
    const std::vector<Case> cases = {
        {"centre 1 then 4",
         [](auto& cell) {
             cell.showCentreCoupon(coupon({{"couponsState", 1}}), {});
         },
         [](auto& cell) {
             cell.showCentreCoupon(coupon({{"couponsState", 4}}), {});
         }},
        {"nearby held then fetchState 3",
         [](auto& cell) {
             cell.showNearbyCoupon(coupon(with(kFullCoupon, {{"fetchState", 1}})), {});
         },
         [](auto& cell) {
             cell.showNearbyCoupon(coupon(with(kFullCoupon, {{"fetchState", 3}})), {});
         }},
        {"nearby ts then dc without start text",
         [](auto& cell) {
             cell.showNearbyCoupon(coupon(with(kFullCoupon, {{"fetchState", 0}, {"couponsType", "ts"}})), {});
         },
         [](auto& cell) {
             cell.showNearbyCoupon(
                 coupon(with(kFullCoupon, {{"fetchState", 0}, {"couponsType", "dc"}, {"startTimeStr", ""}})),
                 {});
         }},
        {"history used then state 0",
         [](auto& cell) {
             cell.showHistoryCoupon(coupon({{"couponsState", 1}}));
         },
         [](auto& cell) {
             cell.showHistoryCoupon(coupon({{"couponsState", 0}}));
         }},
        {"picker applied then not", [](auto& cell) { cell.showOrderCoupon(coupon(kFullCoupon), true); },
         [](auto& cell) { cell.showOrderCoupon(coupon(kFullCoupon), false); }},
    };
    // Each case fills one cell twice and a new cell with only the second fill; equal Looks mean
    // the second fill resets every part the first one set. Some second fills, such as centre state
    // 4 or fetchState 3, change nothing themselves, so the reused row must return to the fresh
    // look.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        O2ONearbyCouponsVCCell reused;
        c.first(reused);
        c.second(reused);
        O2ONearbyCouponsVCCell fresh;
        c.second(fresh);
        EXPECT_EQ(lookOf(reused), lookOf(fresh));
    }
}

/// A one-section table of coupon rows filled as the coupon centre fills them.
class CentreRows : public platform::ui::TableViewDataSource {
  public:
    // Rows in display order. cellForRowAtIndexPath reads them with at(), which throws for a row
    // past the end.
    std::vector<CouponModel> coupons;
    // Handed to each filled cell; because it is weak, it does not keep the screen alive.
    std::weak_ptr<vomo::O2ONearbyCouponsVCCellDelegate> screen;
    long numberOfRowsInSection(TableView&, long) override { return static_cast<long>(coupons.size()); }
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                                       IndexPath p) override {
        auto cell = std::dynamic_pointer_cast<O2ONearbyCouponsVCCell>(
            table.dequeueReusableCellWithIdentifier(O2ONearbyCouponsVCCell::kReuseIdentifier, p));
        // The centre fill sets the texts and also passes on the delegate that the row's buttons
        // report to.
        cell->showCentreCoupon(coupons.at(static_cast<std::size_t>(p.row)), screen);
        return cell;
    }
};

class O2ONearbyCouponsVCCellTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table = TableView::create(platform::ui::Rect(0, 0, 320, 480));
        // Cells come from a factory for the reuse identifier, so dequeue builds a plain
        // O2ONearbyCouponsVCCell when none is free.
        table->registerPrototype(O2ONearbyCouponsVCCell::kReuseIdentifier, [](const std::string&) {
            return std::make_shared<O2ONearbyCouponsVCCell>();
        });
        rows.coupons = {coupon({{"couponsState", 1}}), coupon({{"couponsState", 2}})};
        // The table keeps a plain pointer to rows; TearDown clears it again before the fixture's
        // members are destroyed.
        table->setDataSource(&rows);
        table->reloadData();
        table->layoutIfNeeded();
    }
    void TearDown() override { table->setDataSource(nullptr); }

    // Looks up the cell the table holds for a row of section 0 and casts it to the coupon cell.
    std::shared_ptr<O2ONearbyCouponsVCCell> row(long index) {
        return std::dynamic_pointer_cast<O2ONearbyCouponsVCCell>(
            table->cellForRowAtIndexPath(IndexPath{0, index}));
    }

    CentreRows rows;
    std::shared_ptr<TableView> table;
};

TEST_F(O2ONearbyCouponsVCCellTableTest, TheRowIsFoundFromTheMainButtonAndFromTheDetailButtonsContainer) {
    for (long index : {0L, 1L}) {
        auto cell = row(index);
        ASSERT_NE(cell, nullptr);
        // For each of the two rows, Utils::findIndexPathForTableView resolves both the main button
        // and the detail button's container to that row's own index path.
        EXPECT_EQ(vomo::Utils::findIndexPathForTableView(*table, cell->clickBtn.get()),
                  (IndexPath{0, index}));
        ASSERT_EQ(cell->detailBtn->superview(), &cell->detailContainer());
        EXPECT_EQ(vomo::Utils::findIndexPathForTableView(*table, cell->detailBtn->superview()),
                  (IndexPath{0, index}));
    }
}

TEST_F(O2ONearbyCouponsVCCellTableTest, TapsReachTheDelegateOnlyWhileOneIsSet) {
    auto cell = row(0);
    // These two taps happen while rows.screen is empty. The calls list checked later holds only
    // the taps made after a delegate was set.
    cell->clickBtn->tap();
    cell->detailBtn->tap();

    auto screen = std::make_shared<CouponCellRecorder>();
    rows.screen = screen;
    // Reloading refills each row through CentreRows, which now hands the recorder to the cells.
    table->reloadData();
    table->layoutIfNeeded();
    row(0)->clickBtn->tap();
    row(1)->detailBtn->tap();
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"main", "detail"}));

    // The history fills its rows without a delegate: their buttons do nothing.
    row(0)->showHistoryCoupon(coupon({{"couponsState", 1}}));
    row(0)->clickBtn->tap();
    row(0)->detailBtn->tap();
    EXPECT_EQ(screen->calls.size(), 2u);

    // A screen that has gone leaves the taps going nowhere.
    row(1)->showCentreCoupon(coupon({}), screen);
    // rows.screen is weak too, so this reset destroys the recorder, and the tap must find the
    // delegate gone.
    screen.reset();
    row(1)->clickBtn->tap();
}

TEST_F(O2ONearbyCouponsVCCellTableTest, AReloadedRowShowsItsNewStateOnly) {
    auto before = row(0);
    EXPECT_EQ(before->statusLbl->text(), "已\n使\n用");
    // State 4 changes nothing on a fresh row, so the reused cell must drop the state-1 texts and
    // show the fresh status.
    rows.coupons[0] = coupon({{"couponsState", 4}});
    table->reloadData();
    table->layoutIfNeeded();
    auto after = row(0);
    EXPECT_EQ(after, before) << "the table hands the row its own cell back";
    EXPECT_EQ(after->statusLbl->text(), freshLook().statusText);
}

}  // namespace
