/*
 * Checks IndexActivityCell, a row of up to two goods tiles whose views are found by tag: 3000 + i
 * for the tiles, 7000 + i for the add-to-cart buttons, 8000 for the separator, and 1200, 5000,
 * 6000 and 4000 for the left tile's badge, name, price and picture. setDataArray fills the tiles
 * from ProductListModel objects mapped from JSON, and taps reach the delegate with that tile's
 * goods. The tests cover layout at a width of 375, badge, price and stock display, delegate calls,
 * a refill with fewer goods and a failed picture load.
 */
#include "app/Common/IndexActivityCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/IndexActivityCellDelegate.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using vomo::IndexActivityCell;
using vomo::ProductListModel;

/// Hears only the tiles, as a delegate without the add-to-cart message does.
struct TileRecorder : vomo::IndexActivityCellDelegate {
    // Product id of each tile tap, or "" for goods without one.
    std::vector<std::string> tiles;
    void indexActivityCellBtnClick(const ProductListModel& model) override {
        tiles.push_back(model.productId.value_or(""));
    }
};

struct ActivityCellRecorder : TileRecorder {
    std::vector<std::string> added;
    void indexActivityCellBtnAddToCartBtnClick(const ProductListModel& model) override {
        added.push_back(model.productId.value_or(""));
    }
};

// Maps the parsed JSON object onto ProductListModel by key.
ProductListModel goods(const std::string& json) {
    return platform::foundation::objectWithKeyValues<ProductListModel>(nlohmann::json::parse(json));
}

class IndexActivityCellTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        // Pending picture loads finish and the memory cache is emptied, so no picture carries over
        // into the next test.
        loop().runUntilIdle();
        platform::net::ImageCache::shared().clearMemory();
        LoopTest::TearDown();
    }

    template <typename T>
    T& view(IndexActivityCell& cell, long tag) {
        // A missing view, or one of another type, fails the check and reports its tag.
        auto* found = dynamic_cast<T*>(cell.viewWithTag(tag));
        EXPECT_NE(found, nullptr) << tag;
        return *found;
    }
    ui::Label& label(IndexActivityCell& cell, long tag) { return view<ui::Label>(cell, tag); }
    ui::Button& button(IndexActivityCell& cell, long tag) { return view<ui::Button>(cell, tag); }
    std::string addImage(IndexActivityCell& cell, long i) {
        // The add button's state shows as its background picture's name.
        return button(cell, 7000 + i).currentBackgroundImage()->name();
    }

    vomo::test::TempHome home;
};

TEST_F(IndexActivityCellTest, OneGoodsShowsTheLeftTileAndKeepsTheSeparator) {
    IndexActivityCell cell;
    cell.setHasLine(true);
    cell.setDataArray({goods(R"({"productId":"p1","productName":"海南椰子","price":"12.5","stock":"8",
                                 "imgUrl":"http://127.0.0.1:1/a.png"})")});
    EXPECT_FALSE(button(cell, 3000).isHidden());
    EXPECT_TRUE(button(cell, 3001).isHidden());
    // With hasLine set, the separator shows as a direct subview of the cell.
    EXPECT_FALSE(cell.viewWithTag(8000)->isHidden());
    EXPECT_EQ(cell.viewWithTag(8000)->superview(), &cell);
    EXPECT_TRUE(label(cell, 1200).isHidden());
    EXPECT_EQ(label(cell, 5000).text(), "海南椰子");
    // Price is shown with two decimals between the currency sign and the suffix.
    EXPECT_EQ(label(cell, 6000).text(), "¥12.50元");
    EXPECT_EQ(addImage(cell, 0), "加入购物车");
    EXPECT_EQ(view<ui::ImageView>(cell, 4000).imageAddress, "http://127.0.0.1:1/a.png");
    // W 375: tiles of 172.5, the right one from 192.5.
    EXPECT_EQ(button(cell, 3001).frame(), ui::Rect(192.5, 10, 172.5, 232.5));
    EXPECT_EQ(button(cell, 7000).frame(), ui::Rect(127.5, 200.5, 20, 20));

    IndexActivityCell plain;
    plain.setDataArray({goods(R"({"productId":"p1"})")});
    // Without setHasLine the separator stays hidden.
    EXPECT_TRUE(plain.viewWithTag(8000)->isHidden());
}

TEST_F(IndexActivityCellTest, TilesShowBadgePriceAndStockAsTheGoodsSay) {
    struct Case {
        const char* goods;
        const char* badge;
        const char* name;
        const char* price;
        const char* addImage;
    };
    // Traced: type "1" shows the badge and pads the name with ten spaces for it, and 2.005 shows
    // as 2.01; an empty type shows no badge; a numeric price 3 and type 2 work as well as strings;
    // stock 0 or below greys the add picture; with neither name nor price both labels stay empty.
    const Case cases[] = {
        {R"({"productName":"秒杀椰子","price":"2.005","stock":"3","tag":{"type":"1","typeName":"秒杀"}})",
         "秒杀", "          秒杀椰子", "¥2.01元", "加入购物车"},
        {R"({"productName":"椰子","price":"12.5","stock":"0","tag":{"type":"","typeName":"无"}})", nullptr,
         "椰子", "¥12.50元", "加入购物车_灰"},
        {R"({"productName":"椰子","price":3,"stock":"-1","tag":{"type":2,"typeName":"限购"}})", "限购",
         "          椰子", "¥3.00元", "加入购物车_灰"},
        {R"({"stock":"5"})", nullptr, "", "", "加入购物车"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        IndexActivityCell cell;
        cell.setDataArray({goods(c.goods)});
        EXPECT_EQ(label(cell, 1200).isHidden(), c.badge == nullptr);
        EXPECT_EQ(label(cell, 5000).text(), c.name);
        EXPECT_EQ(label(cell, 6000).text(), c.price);
        EXPECT_EQ(addImage(cell, 0), c.addImage);
        // The add button stays visible even when sold out.
        EXPECT_FALSE(button(cell, 7000).isHidden());
        if (c.badge != nullptr) {
            EXPECT_EQ(label(cell, 1200).text(), c.badge);
        }
    }
}

TEST_F(IndexActivityCellTest, TapsReachTheDelegateWithTheirGoodsAlsoWhenSoldOut) {
    platform::foundation::LogCapture log;
    IndexActivityCell cell;
    auto recorder = std::make_shared<ActivityCellRecorder>();
    cell.delegate = recorder;
    cell.setDataArray(
        {goods(R"({"productId":"p1","stock":"0"})"), goods(R"({"productId":"p2","stock":"-1"})")});
    // The right tile and both add buttons are tapped; sold-out and negative-stock goods still
    // reach the delegate.
    button(cell, 3001).tap();
    button(cell, 7000).tap();
    button(cell, 7001).tap();
    EXPECT_EQ(recorder->tiles, std::vector<std::string>{"p2"});
    EXPECT_EQ(recorder->added, (std::vector<std::string>{"p1", "p2"}));
    // Each tile tap logs its tag and the data array.
    EXPECT_TRUE(log.contains("GoodsListCell->btnClick->btn.tag :3001"));
    EXPECT_TRUE(log.contains("GoodsListCell->btnClick->_dataArray :("));

    auto tilesOnly = std::make_shared<TileRecorder>();
    cell.delegate = tilesOnly;
    // A delegate without the add-to-cart method gets nothing from the add button, while tile taps
    // still arrive.
    button(cell, 7000).tap();
    button(cell, 3000).tap();
    EXPECT_EQ(tilesOnly->tiles, std::vector<std::string>{"p1"});
}

TEST_F(IndexActivityCellTest, ARefillWithFewerGoodsResetsEveryTile) {
    IndexActivityCell cell;
    auto recorder = std::make_shared<ActivityCellRecorder>();
    cell.delegate = recorder;
    cell.setDataArray({goods(R"({"productId":"p1","productName":"一","price":"1","stock":"1",
                                 "tag":{"type":"1","typeName":"秒杀"}})"),
                       goods(R"({"productId":"p2","productName":"二","price":"2","stock":"0"})")});
    // Each add button is named for its goods, so a reader of the screen tells them apart.
    EXPECT_EQ(button(cell, 7000).accessibilityLabel, "一加入购物车");
    EXPECT_EQ(button(cell, 7001).accessibilityLabel, "二加入购物车");
    // Refilled with one goods, so everything the two-goods fill set must be reset.
    cell.setDataArray({goods(R"({"productId":"p3","productName":"三","stock":"0"})")});
    EXPECT_EQ(button(cell, 7000).accessibilityLabel, "三加入购物车");

    EXPECT_TRUE(button(cell, 3001).isHidden());
    // The earlier left goods had a badge and this one has none, so the badge hides again.
    EXPECT_TRUE(label(cell, 1200).isHidden());
    EXPECT_EQ(label(cell, 5000).text(), "三");
    EXPECT_EQ(label(cell, 5000).frame().size.height, 35);
    EXPECT_EQ(label(cell, 6000).text(), "");
    EXPECT_EQ(addImage(cell, 0), "加入购物车_灰");
    // Taps on the hidden right tile and its add button reach nothing; only the left tile reports
    // p3.
    button(cell, 3001).tap();
    button(cell, 7001).tap();
    button(cell, 3000).tap();
    EXPECT_EQ(recorder->tiles, std::vector<std::string>{"p3"});
    EXPECT_TRUE(recorder->added.empty());
}

TEST_F(IndexActivityCellTest, AFailedPictureIsLoggedAndKeepsThePlaceholder) {
    platform::foundation::LogCapture log;
    IndexActivityCell cell;
    // Nobody listens on port 1: the load fails at once.
    cell.setDataArray({goods(R"({"productId":"p1","imgUrl":"http://127.0.0.1:1/x.png"})")});
    // Waits on the loop until the failure message is logged; the placeholder picture then remains.
    ASSERT_TRUE(runUntil([&] { return log.contains("商家cell 加载图片失败 :"); }));
    EXPECT_EQ(view<ui::ImageView>(cell, 4000).image()->name(), "缓冲图片3");
}

}  // namespace
