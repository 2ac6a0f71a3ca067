/*
 * Checks the three-slot goods row shared by two row classes, each built by kinds() with a
 * TapRecorder as its delegate. The tests cover the slot frames at three screen widths, the tags
 * and starting visibility of every view, and how setDataArray fills, hides and clears slots. They
 * also cover the price's fonts, the picture's fade-in and the taps passed to the delegate. Each
 * test sets the screen width or the data first and then reads the slot views through slots().
 * TearDown resets the screen, the image memory cache and the recorded animations, so one test's
 * width, pictures or fades cannot reach the next.
 */
#include "app/Promotion/LimitGoodsRowCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/LPLabel.h"
#include "app/Promotion/NearbyShopActivityCell.h"
#include "app/Promotion/NearbyShopActivityDelegate.h"
#include "app/Promotion/NearbyShopGoodsCell.h"
#include "app/Promotion/NearbyShopGoodsDelegate.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Screen.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetric.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using nlohmann::json;
using platform::foundation::Screen;
using platform::ui::Rect;
using vomo::GoodsModel;
using vomo::LimitGoodsRowCell;

GoodsModel goods(const json& dict) {
    // Keys absent from dict leave the model's fields at their defaults, which the cases use to
    // test missing prices, stock and names.
    return platform::foundation::objectWithKeyValues<GoodsModel>(dict);
}

std::vector<GoodsModel> goodsList(std::size_t count) {
    std::vector<GoodsModel> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Each goods has an adword, a price of 1 + i that differs from the market price of 9, and
        // positive stock, so every part of a slot is filled.
        out.push_back(goods({{"productId", "P" + std::to_string(i)},
                             {"productName", "商品" + std::to_string(i)},
                             {"adword", "每人限购2件"},
                             {"price", 1.0 + static_cast<double>(i)},
                             {"marketPrice", 9.0},
                             {"stock", "9"}}));
    }
    return out;
}

std::string backgroundName(const platform::ui::Button& button) {
    auto image = button.backgroundImageForState(platform::ui::Control::Normal);
    // Returns an empty name when the button has no normal background image.
    return image ? image->name() : "";
}

// Records each delegate call as "<what> <tag>", adding " (another view)" when the touch event's
// view is not the sender. The expected calls therefore also check that the touch came from that
// button.
struct TapRecorder : vomo::NearbyShopActivityDelegate, vomo::NearbyShopGoodsDelegate {
    std::vector<std::string> calls;
    void note(const char* what, platform::ui::Button& sender, const platform::ui::TouchEvent& event) {
        calls.push_back(std::string(what) + " " + std::to_string(sender.tag) +
                        (event.view == &sender ? "" : " (another view)"));
    }
    void nearbyShopActivityBtnClick(platform::ui::Button& b, const platform::ui::TouchEvent& e) override {
        note("goods", b, e);
    }
    void nearbyShopActivityAddToCartBtnClick(platform::ui::Button& b,
                                             const platform::ui::TouchEvent& e) override {
        note("add", b, e);
    }
    void nearbyShopActivityBottomClick(platform::ui::Button& b, const platform::ui::TouchEvent& e) override {
        note("bar", b, e);
    }
};

/// Both row classes, each made for the current screen with the recorder as its delegate.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<LimitGoodsRowCell>(const std::shared_ptr<TapRecorder>&)> make;
};

const std::vector<Kind>& kinds() {
    // Built once and shared, but each make call returns a new cell, so no two tests share a cell
    // through it.
    static const std::vector<Kind> all = {
        {"NearbyShopActivityCell",
         [](const std::shared_ptr<TapRecorder>& r) {
             auto cell = std::make_shared<vomo::NearbyShopActivityCell>();
             cell->delegate = r;
             return cell;
         }},
        {"NearbyShopGoodsCell",
         [](const std::shared_ptr<TapRecorder>& r) {
             auto cell = std::make_shared<vomo::NearbyShopGoodsCell>();
             cell->delegate = r;
             return cell;
         }},
    };
    return all;
}

class LimitGoodsRowCellTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        Screen::reset();
        platform::net::ImageCache::shared().clearMemory();
        platform::ui::View::clearRecordedAnimations();
        LoopTest::TearDown();
    }
    vomo::test::TempHome home;
    // Shared by every cell a test makes; tests clear calls before the taps they check.
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
};

TEST_F(LimitGoodsRowCellTest, SlotsStandByTheScreensWidth) {
    struct Case {
        const char* kind;
        double width;
        double slotWidth;
        double thirdLeft;
        double backgroundHeight;
        double buttonHeight;
    };
    // Worked numbers at width 320: the nearby row splits 320 - 16 - 2 × 1.5 = 301 into three slots
    // of 100.3333 and puts the third at 8 + 2 × 101.8333 = 211.6667. A shop's row splits 320 - 3 =
    // 317 into slots of 105.6667 and puts the third at 2 × 107.1667 = 214.3333.
    const std::vector<Case> cases = {
        // The nearby rows: inset 8, and 10 points taller on the narrowest screen only.
        {"NearbyShopActivityCell", 320, 100.3333, 211.6667, 175.5, 175.5},
        {"NearbyShopActivityCell", 375, 118.6667, 248.3333, 193, 193},
        {"NearbyShopActivityCell", 414, 131.6667, 274.3333, 212.5, 212.5},
        // A shop's rows: the whole width, goods buttons 10 points taller than their backgrounds.
        {"NearbyShopGoodsCell", 320, 105.6667, 214.3333, 165.5, 175.5},
        {"NearbyShopGoodsCell", 375, 124, 251, 193, 203},
        {"NearbyShopGoodsCell", 414, 137, 277, 212.5, 222.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.width));
        // Set before the cell is made, so the cell is laid out for this width.
        Screen::setMain({c.width, 736, 2});
        std::shared_ptr<LimitGoodsRowCell> cell;
        for (const auto& kind : kinds()) {
            if (std::string(kind.name) == c.kind) {
                cell = kind.make(recorder);
            }
        }
        ASSERT_EQ(cell->slots().size(), 3u);
        const double left = std::string(c.kind) == "NearbyShopActivityCell" ? 8 : 0;
        for (long i = 0; i < 3; ++i) {
            const auto& slot = cell->slots()[static_cast<std::size_t>(i)];
            const Rect frame = slot.goods->frame();
            const double x = i == 2 ? c.thirdLeft : left + static_cast<double>(i) * (c.slotWidth + 1.5);
            EXPECT_NEAR(frame.origin.x, x, 1e-3) << i;
            EXPECT_EQ(frame.origin.y, 3);
            EXPECT_NEAR(frame.size.width, c.slotWidth, 1e-3);
            EXPECT_EQ(frame.size.height, c.buttonHeight);
            EXPECT_EQ(slot.background->frame().origin.x, frame.origin.x);
            EXPECT_EQ(slot.background->frame().size.height, c.backgroundHeight);
            // Inside the goods button: the square picture, then the limit, the prices and the add button.
            const double w = frame.size.width;
            EXPECT_EQ(slot.picture->frame(), (Rect{0, 0, w, w}));
            EXPECT_EQ(slot.name->frame(), (Rect{0, w - 10, w, 14}));
            EXPECT_EQ(slot.strip->frame(), (Rect{0, w - 13, w, 20}));
            EXPECT_EQ(slot.marketPrice->frame(), (Rect{6, w + 32, w - 12, 20}));
            EXPECT_EQ(slot.price->frame(), (Rect{6, w + 52, w - 12, 20}));
            EXPECT_EQ(slot.addToCart->frame(), (Rect{w - 28, w + 49, 23, 23}));
        }
        if (auto* nearby = dynamic_cast<vomo::NearbyShopActivityCell*>(cell.get())) {
            // The nearby row's bar starts 1.5 below the buttons, is inset 8 on each side and is 47
            // high.
            EXPECT_EQ(nearby->bottomBar().frame(), (Rect{8, 3 + c.buttonHeight + 1.5, c.width - 16, 47}));
        }
    }
}

TEST_F(LimitGoodsRowCellTest, EveryViewCarriesItsBaseTagPlusTheSlotAndStartsHidden) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto cell = kind.make(recorder);
        for (long i = 0; i < 3; ++i) {
            const auto& slot = cell->slots()[static_cast<std::size_t>(i)];
            // Each tag is a base plus the slot index, so slot 2's add button is 34002, the tag the
            // tap test expects.
            EXPECT_EQ(cell->contentView().viewWithTag(4000 + i), slot.goods.get());
            EXPECT_EQ(slot.picture->tag, 9000 + i);
            EXPECT_EQ(slot.strip->tag, 19900 + i);
            EXPECT_EQ(slot.name->tag, 19000 + i);
            EXPECT_EQ(slot.limitFrame->tag, 500 + i);
            EXPECT_EQ(slot.limit->tag, 20000 + i);
            EXPECT_EQ(slot.marketPrice->tag, 24000 + i);
            EXPECT_EQ(slot.price->tag, 29000 + i);
            EXPECT_EQ(slot.addToCart->tag, 34000 + i);
            EXPECT_TRUE(slot.goods->isHidden());
            EXPECT_TRUE(slot.strip->isHidden());
            EXPECT_TRUE(slot.limitFrame->isHidden());
            EXPECT_TRUE(slot.addToCart->isHidden());
            EXPECT_EQ(slot.limitFrame->image()->name(), "限购外框3");
            EXPECT_EQ(backgroundName(*slot.addToCart), "ic_add_normal");
        }
    }
}

TEST_F(LimitGoodsRowCellTest, OneToFourGoodsShowAsManySlotsAsTheRowHolds) {
    for (const auto& kind : kinds()) {
        auto cell = kind.make(recorder);
        for (std::size_t count = 1; count <= 4; ++count) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(count));
            // Four goods still fill only three slots, while dataArray keeps all four.
            cell->setDataArray(goodsList(count));
            EXPECT_EQ(cell->dataArray().size(), count);
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& slot = cell->slots()[i];
                EXPECT_EQ(slot.goods->isHidden(), i >= count) << i;
                EXPECT_EQ(slot.addToCart->isHidden(), i >= count) << i;
                // The slot's background never shows: a missing goods leaves an empty place.
                EXPECT_EQ(slot.background->backgroundColor(), platform::ui::Color::clearColor());
            }
        }
    }
}

TEST_F(LimitGoodsRowCellTest, ARefillWithFewerGoodsHidesAndClearsTheRest) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto cell = kind.make(recorder);
        cell->setDataArray(goodsList(3));
        // A cell given fewer goods must blank every text in the dropped slots, not only hide them.
        cell->setDataArray(goodsList(1));
        for (std::size_t i = 1; i < 3; ++i) {
            const auto& slot = cell->slots()[i];
            EXPECT_TRUE(slot.goods->isHidden()) << i;
            EXPECT_TRUE(slot.strip->isHidden());
            EXPECT_TRUE(slot.limitFrame->isHidden());
            EXPECT_TRUE(slot.addToCart->isHidden());
            EXPECT_EQ(slot.name->text(), "");
            EXPECT_EQ(slot.limit->text(), "");
            EXPECT_EQ(slot.marketPrice->text(), "");
            EXPECT_EQ(slot.price->text(), "");
            EXPECT_EQ(slot.addToCart->accessibilityLabel, "");
        }
        // Names are shown with two leading spaces.
        EXPECT_EQ(cell->slots()[0].name->text(), "  商品0");
    }
}

TEST_F(LimitGoodsRowCellTest, FillingWritesNameLimitPricesAndStock) {
    const std::string longWords = "每人限购2件，限时特价，先到先得，售完即止";
    const std::string shortWords = "每人限购2件";
    const double shortWidth =
        platform::ui::TextMetric::widthOfText(shortWords, platform::ui::Font::systemFontOfSize(13));
    // The short adword plus its 10-point frame margin must fit under the 110-point cap, or the
    // short case would be clipped like the long one.
    ASSERT_LT(shortWidth + 10, 110);
    struct Case {
        const char* what;
        json fields;
        std::string name;
        bool strip;
        std::string limit;
        double limitWidth;
        double frameWidth;
        std::string marketPrice;
        std::string price;
        std::string addPicture;
    };
    // The add picture is normal only for positive stock, and disabled for zero, negative or
    // missing stock. The market price shows only when it is given and differs from the price, and
    // the strip hides when there is no name. The limit label takes the adword's width and its
    // frame 10 more, both capped at 110.
    const std::vector<Case> cases = {
        {"no adword, equal prices, in stock",
         {{"productName", "湿巾"}, {"price", 9.9}, {"marketPrice", 9.9}, {"stock", "3"}},
         "  湿巾",
         true,
         "",
         0,
         10,
         "",
         "¥9.90",
         "添加normal"},
        {"empty adword, no reference price, sold out",
         {{"productName", "牙膏"}, {"adword", ""}, {"price", 8}, {"stock", "0"}},
         "  牙膏",
         true,
         "",
         0,
         10,
         "",
         "¥8.00",
         "添加disable"},
        {"short adword, a different reference price, stock below zero",
         {{"productName", "矿泉水"},
          {"adword", shortWords},
          {"price", 12.5},
          {"marketPrice", 15},
          {"stock", "-2"}},
         "  矿泉水",
         true,
         shortWords,
         shortWidth,
         shortWidth + 10,
         "¥15.00",
         "¥12.50",
         "添加disable"},
        {"long adword, no stock at all",
         {{"productName", "猫粮"}, {"adword", longWords}, {"price", 32}, {"marketPrice", 45}},
         "  猫粮",
         true,
         longWords,
         110,
         110,
         "¥45.00",
         "¥32.00",
         "添加disable"},
        {"no name",
         {{"adword", shortWords}, {"price", 1}, {"stock", "1"}},
         "  ",
         false,
         shortWords,
         shortWidth,
         shortWidth + 10,
         "",
         "¥1.00",
         "添加normal"},
    };
    for (const auto& kind : kinds()) {
        auto cell = kind.make(recorder);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            // Over a goods with every field, as a cell the table hands back.
            cell->setDataArray(goodsList(1));
            cell->setDataArray({goods(c.fields)});
            const auto& slot = cell->slots()[0];
            EXPECT_FALSE(slot.goods->isHidden());
            EXPECT_EQ(slot.name->text(), c.name);
            EXPECT_EQ(slot.strip->text(), c.name);
            EXPECT_EQ(slot.strip->isHidden(), !c.strip);
            EXPECT_EQ(slot.limit->text(), c.limit);
            EXPECT_EQ(slot.limit->isHidden(), c.limit.empty());
            EXPECT_EQ(slot.limitFrame->isHidden(), c.limit.empty());
            EXPECT_NEAR(slot.limit->frame().size.width, c.limitWidth, 1e-6);
            EXPECT_NEAR(slot.limitFrame->frame().size.width, c.frameWidth, 1e-6);
            EXPECT_EQ(slot.limit->frame().origin.x, 8);
            EXPECT_EQ(slot.limitFrame->frame().origin.x, 6);
            EXPECT_EQ(slot.marketPrice->text(), c.marketPrice);
            EXPECT_TRUE(slot.marketPrice->strikeThroughEnabled());
            ASSERT_TRUE(slot.price->attributedText().has_value());
            EXPECT_EQ(slot.price->attributedText()->string(), c.price);
            EXPECT_EQ(backgroundName(*slot.addToCart), c.addPicture);
            EXPECT_FALSE(slot.addToCart->isHidden());
            // The accessibility label uses the name without its two leading spaces.
            EXPECT_EQ(slot.addToCart->accessibilityLabel, c.name.substr(2) + "加入购物车");
        }
    }
}

TEST_F(LimitGoodsRowCellTest, ThePriceSetsTheYenSignAndTheTwoDecimalsSmaller) {
    auto cell = std::make_shared<vomo::NearbyShopGoodsCell>();
    struct Case {
        json price;
        std::string text;
        std::vector<double> sizes;
    };
    // In "¥12.50" the yen sign and the two decimals are 12 points, while the integer part and the
    // point keep the label's 18. With no price, only a 12-point yen sign is left.
    const std::vector<Case> cases = {
        {12.5, "¥12.50", {12, 18, 18, 18, 12, 12}},
        {nullptr, "¥", {12}},
        {0.5, "¥0.50", {12, 18, 18, 12, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json fields = {{"productName", "矿泉水"}};
        if (!c.price.is_null()) {
            fields["price"] = c.price;
        }
        cell->setDataArray({goods(fields)});
        const auto& label = *cell->slots()[0].price;
        const auto& text = *label.attributedText();
        EXPECT_EQ(text.string(), c.text);
        ASSERT_EQ(text.length(), c.sizes.size());
        for (std::size_t at = 0; at < c.sizes.size(); ++at) {
            // Characters without a font of their own take the label's font.
            EXPECT_EQ(text.fontAt(at).value_or(label.font).pointSize, c.sizes[at]) << at;
        }
        EXPECT_EQ(label.font.pointSize, 18);
    }
}

TEST_F(LimitGoodsRowCellTest, ADownloadedPictureFadesInACachedOneDoesNot) {
    vomo::test::TestServer server;
    // The picture is served by a local test server, so the first cell has to download it.
    server.reply("/g.png",
                 vomo::test::TestServer::Reply::bytes(platform::net::test::pngBytes(8, 8), "image/png"));
    json fields = {{"productName", "矿泉水"}, {"imgUrl", server.url("/g.png")}, {"price", 1}};
    auto first = std::make_shared<vomo::NearbyShopGoodsCell>();
    first->setDataArray({goods(fields)});
    const auto& picture = *first->slots()[0].picture;
    // The placeholder shows until the download lands; the downloaded image has no name.
    EXPECT_EQ(picture.image()->name(), "缓冲图片3");
    ASSERT_TRUE(runUntil([&] { return picture.image()->name().empty(); }));
    // Exactly one half-second fade is recorded, for the downloaded picture.
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.5);

    platform::ui::View::clearRecordedAnimations();
    // A cell of the other kind with the same address gets the picture at once from the cache and
    // records no fade.
    auto again = std::make_shared<vomo::NearbyShopActivityCell>();
    again->setDataArray({goods(fields)});
    EXPECT_TRUE(again->slots()[0].picture->image()->name().empty());
    EXPECT_TRUE(platform::ui::View::recordedAnimations().empty());
}

TEST_F(LimitGoodsRowCellTest, TapsReachTheDelegateWithTheButtonAndItsTouch) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto cell = kind.make(recorder);
        auto list = goodsList(3);
        list[2].stock = "0";
        cell->setDataArray(list);
        // Calls are cleared after filling, so only the two taps are compared: the second goods
        // button (4001) and the third add button (34002).
        recorder->calls.clear();
        EXPECT_TRUE(cell->slots()[1].goods->tap());
        // A sold-out goods' button still reports: the owner refuses the add.
        EXPECT_TRUE(cell->slots()[2].addToCart->tap());
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"goods 4001", "add 34002"}));
    }
    // Without a delegate a tap goes nowhere.
    auto orphan = std::make_shared<vomo::NearbyShopGoodsCell>();
    orphan->setDataArray(goodsList(1));
    recorder->calls.clear();
    orphan->slots()[0].goods->tap();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(LimitGoodsRowCellTest, TheNearbyRowsBarFollowsPushFromWhere) {
    auto cell = std::make_shared<vomo::NearbyShopActivityCell>();
    cell->delegate = recorder;
    EXPECT_EQ(cell->bottomBar().tag, 39000);
    EXPECT_TRUE(cell->bottomBar().isHidden());
    struct Case {
        long pushFromWhere;
        bool hiddenBefore;
        bool hiddenAfter;
    };
    // 0 shows it, 1 hides it, anything else leaves it as it was.
    const std::vector<Case> cases = {{0, true, false}, {2, false, false}, {1, false, true}, {5, true, true}};
    // Each case sets the visibility first, so a value that leaves the bar alone can be seen
    // keeping either state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushFromWhere);
        cell->bottomBar().setHidden(c.hiddenBefore);
        cell->pushFromWhere = c.pushFromWhere;
        cell->setDataArray(goodsList(2));
        EXPECT_EQ(cell->bottomBar().isHidden(), c.hiddenAfter);
    }
    cell->pushFromWhere = 0;
    cell->setDataArray(goodsList(2));
    bool titled = false;
    // The bar must hold a label with the more-goods title in a 15-point font.
    for (const auto& view : cell->bottomBar().subviews()) {
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) {
            titled = label->text() == "更多限购商品" && label->font.pointSize == 15;
        }
    }
    EXPECT_TRUE(titled);
    recorder->calls.clear();
    // A tap on the bar reports the bar's own tag.
    EXPECT_TRUE(cell->bottomBar().tap());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"bar 39000"});
}

}  // namespace
