/*
 * Tests MyOrderItemCell, the goods row used in order lists and order confirmation: the badge look
 * on a freshly dequeued row, how showGoods fills picture, price, quantity, badge and indented name
 * from a GoodsModel for each GoodsRowStyle, and how a picture load ends. The fixture runs an event
 * loop from LoopTest, points picture paths at an unreachable base through VOMO_IMAGE_BASE_URL and
 * dequeues every cell from one table. Cells are kept until TearDown, which drains the loop and
 * empties the in-memory picture cache so no test sees another's downloads.
 */
#include "app/Common/MyOrderItemCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Models/GoodsModel.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "tests/platform/net/ImageBytes.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using nlohmann::json;
using vomo::GoodsModel;
using vomo::MyOrderItemCell;

constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

class MyOrderItemCellTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Pictures come from a port nobody listens on: they fail at once.
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        // Rows come only from this table's registered prototype, so they go through the same
        // dequeue path a screen uses.
        table = platform::ui::TableView::create();
        MyOrderItemCell::registerPrototype(*table);
    }
    void TearDown() override {
        // Cells are released first and the loop then runs idle, so pending picture callbacks
        // finish before the environment is reset. The memory cache is cleared afterwards so the
        // cached-picture check in a later test starts from an empty cache.
        cells.clear();
        loop().runUntilIdle();
        platform::net::ImageCache::shared().clearMemory();
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    // Dequeues a row by MyOrderItemCell's reuse identifier and keeps it in cells, so it lives past
    // the test body until TearDown.
    std::shared_ptr<MyOrderItemCell> newCell() {
        auto cell = std::dynamic_pointer_cast<MyOrderItemCell>(
            table->dequeueReusableCellWithIdentifier(MyOrderItemCell::kReuseIdentifier));
        cells.push_back(cell);
        return cell;
    }

    std::shared_ptr<platform::ui::TableView> table;
    std::vector<std::shared_ptr<MyOrderItemCell>> cells;
};

// No showGoods call is made: the red, bordered, rounded badge with its white 11-point title is
// already in place on a dequeued row.
TEST_F(MyOrderItemCellTest, TheBadgeStyleIsSetWhenTheRowWakes) {
    auto cell = newCell();
    EXPECT_EQ(cell->stateBtn->backgroundColor(), platform::ui::Color::redColor());
    EXPECT_EQ(cell->stateBtn->titleColorForState(platform::ui::Control::Normal),
              platform::ui::Color::whiteColor());
    EXPECT_EQ(cell->stateBtn->titleLabel().font.pointSize, 11);
    EXPECT_EQ(cell->stateBtn->layer().cornerRadius, 4);
    EXPECT_TRUE(cell->stateBtn->layer().masksToBounds);
    EXPECT_EQ(cell->stateBtn->layer().borderWidth, 1);
    EXPECT_EQ(cell->stateBtn->layer().borderColor, platform::ui::Color::redColor());
}

// The badge stands in the room the name's indent leaves: eight spaces of the 14-point name are about 28
// points as a phone or our renderer draws them (a space is a quarter of the size or a little more), so a
// wider badge would cover the name's first characters.
TEST_F(MyOrderItemCellTest, TheBadgeFitsInTheNamesIndent) {
    auto cell = newCell();
    cell->showGoods(platform::foundation::objectWithKeyValues<GoodsModel>(
                        {{"prodName", "东北大米 5kg"}, {"tag", {{"type", "2"}, {"typeName", "限购"}}}}),
                    MyOrderItemCell::GoodsRowStyle::orderList());
    ASSERT_FALSE(cell->seckillV->isHidden());
    const auto badge = cell->stateBtn->frame();
    const auto name = cell->nameLbl2->frame();
    // The badge's right edge may not pass the name's left edge plus the indent. The lower bound
    // below, at the 11-point title, is 2 × 11 = 22 points.
    EXPECT_LE(badge.maxX(), name.minX() + 8 * 0.25 * cell->nameLbl2->font.pointSize);
    EXPECT_GE(badge.width(), 2 * cell->stateBtn->titleLabel().font.pointSize)
        << "room for a two-character name";
}

TEST_F(MyOrderItemCellTest, GoodsRowFilling) {
    struct Case {
        const char* what;
        json goods;
        MyOrderItemCell::GoodsRowStyle style;
        std::string picture;
        std::string price;
        std::string quantity;
        bool badge;
        std::string badgeTitle;
        std::string indentedName;
    };
    const auto list = MyOrderItemCell::GoodsRowStyle::orderList();
    const auto confirm = MyOrderItemCell::GoodsRowStyle::orderConfirm();
    const std::string base = kImageBase;
    // The list style takes the picture from prodPic and indents a badged name by eight spaces; the
    // confirmation takes picUrl and indents by ten. A relative path is joined to kImageBase while
    // a full web address stays as it is. Price and quantity print with two decimals, and with no
    // value only the ¥ sign or the quantity prefix is left.
    const std::vector<Case> cases = {
        {"badge text, list",
         {{"prodName", "苹果"},
          {"prodPic", "p/1.jpg"},
          {"price", 12.5},
          {"quantity", 2},
          {"tag", {{"type", "1"}, {"typeName", "秒杀"}}}},
         list,
         base + "p/1.jpg",
         "¥12.50",
         "数量 x 2.00",
         true,
         "秒杀",
         "        苹果"},
        {"badge text, confirmation",
         {{"prodName", "苹果"},
          {"picUrl", "p/2.jpg"},
          {"price", "3"},
          {"quantity", "1"},
          {"tag", {{"type", "2"}, {"typeName", "限购"}}}},
         confirm,
         base + "p/2.jpg",
         "¥3.00",
         "数量 x 1.00",
         true,
         "限购",
         "          苹果"},
        {"badge type as a number",
         {{"prodName", "梨"}, {"prodPic", "p/3.jpg"}, {"tag", {{"type", 3}, {"typeName", "新品"}}}},
         list,
         base + "p/3.jpg",
         "¥",
         "数量 x ",
         true,
         "新品",
         "        梨"},
        {"empty badge type",
         {{"prodName", "梨"}, {"prodPic", "p/3.jpg"}, {"tag", {{"type", ""}, {"typeName", "x"}}}},
         list,
         base + "p/3.jpg",
         "¥",
         "数量 x ",
         false,
         "",
         ""},
        {"no tag",
         {{"prodName", "梨"}, {"prodPic", "https://127.0.0.1:1/cdn/p.png"}, {"price", 131072.01}},
         list,
         "https://127.0.0.1:1/cdn/p.png",
         "¥131072.01",
         "数量 x ",
         false,
         "",
         ""},
        {"web address kept, picture key of the list ignored by the confirmation",
         {{"prodName", "桃"}, {"prodPic", "p/9.jpg"}, {"picUrl", "http://127.0.0.1:1/cdn/t.jpg"}},
         confirm,
         "http://127.0.0.1:1/cdn/t.jpg",
         "¥",
         "数量 x ",
         false,
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = newCell();
        cell->showGoods(platform::foundation::objectWithKeyValues<GoodsModel>(c.goods), c.style);
        EXPECT_EQ(cell->imgView->imageAddress, c.picture);
        // Every load here either fails or has not finished, so right after showGoods the row holds
        // the picture named 缓冲图片3, which stays until a download succeeds.
        ASSERT_NE(cell->imgView->image(), nullptr);
        EXPECT_EQ(cell->imgView->image()->name(), "缓冲图片3");
        EXPECT_EQ(cell->priceLbl->text(), c.price);
        EXPECT_EQ(cell->numLbl->text(), c.quantity);
        // The badge view and the plain name label swap. A tag whose type is a non-empty string or
        // a number shows the badge and hides nameLbl; an empty type or no tag does the reverse.
        // nameLbl's text is set in every case.
        EXPECT_EQ(cell->seckillV->isHidden(), !c.badge);
        EXPECT_EQ(cell->nameLbl->isHidden(), c.badge);
        EXPECT_EQ(cell->nameLbl->text(), c.goods.value("prodName", ""));
        if (c.badge) {
            EXPECT_EQ(cell->nameLbl2->text(), c.indentedName);
            EXPECT_EQ(cell->stateBtn->titleForState(platform::ui::Control::Normal), c.badgeTitle);
        }
    }
}

// The second record has no tag, picture or price, so every part the first one set must be reset
// rather than left over: the badge hides, the address empties and the price falls back to the bare
// sign.
TEST_F(MyOrderItemCellTest, AReusedRowTakesTheNewGoodsLooks) {
    auto cell = newCell();
    const auto list = MyOrderItemCell::GoodsRowStyle::orderList();
    cell->showGoods(platform::foundation::objectWithKeyValues<GoodsModel>(
                        {{"prodName", "苹果"}, {"prodPic", "p/1.jpg"}, {"tag", {{"type", "1"}}}}),
                    list);
    EXPECT_FALSE(cell->seckillV->isHidden());
    cell->showGoods(platform::foundation::objectWithKeyValues<GoodsModel>({{"prodName", "梨"}}), list);
    EXPECT_TRUE(cell->seckillV->isHidden());
    EXPECT_FALSE(cell->nameLbl->isHidden());
    EXPECT_EQ(cell->nameLbl->text(), "梨");
    EXPECT_EQ(cell->imgView->imageAddress, "") << "no picture path loads nothing";
    EXPECT_EQ(cell->imgView->image()->name(), "缓冲图片3");
    EXPECT_EQ(cell->priceLbl->text(), "¥");
}

TEST_F(MyOrderItemCellTest, ADownloadedPictureFadesInACachedOneShowsAtOnceAFailedOneIsLogged) {
    vomo::test::TempHome home;
    vomo::test::TestServer server;
    server.reply("/img/p/1.png",
                 vomo::test::TestServer::Reply::bytes(platform::net::test::pngBytes(8, 8), "image/png"));
    server.reply("/img/p/bad.png", vomo::test::TestServer::Reply::text("not a picture"));
    // The local server answers one path with an 8×8 PNG and another with plain text, and this
    // points the base address at it in place of the unreachable one from SetUp.
    setenv("VOMO_IMAGE_BASE_URL", server.url("/img/").c_str(), 1);
    platform::foundation::LogCapture log;
    const auto list = MyOrderItemCell::GoodsRowStyle::orderList();
    const auto goods = platform::foundation::objectWithKeyValues<GoodsModel>({{"prodPic", "p/1.png"}});

    platform::ui::View::clearRecordedAnimations();
    auto downloaded = newCell();
    downloaded->showGoods(goods, list);
    // A fresh download replaces the waiting picture through exactly one animation of 0.5 seconds
    // that ends at full opacity.
    ASSERT_TRUE(runUntil([&] { return downloaded->imgView->image()->name() != "缓冲图片3"; }));
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.5);
    EXPECT_EQ(downloaded->imgView->alpha(), 1);

    platform::ui::View::clearRecordedAnimations();
    auto cached = newCell();
    // The same path a second time comes from the memory cache: once the loop is idle the picture
    // is there and no animation was recorded.
    cached->showGoods(goods, list);
    loop().runUntilIdle();
    EXPECT_NE(cached->imgView->image()->name(), "缓冲图片3");
    EXPECT_TRUE(platform::ui::View::recordedAnimations().empty());

    // The recorded animations are not cleared again, so the last check covers the cached and the
    // failed row together. Bytes that are not a picture write the failure message to the log and
    // leave the waiting picture in place.
    auto failed = newCell();
    failed->showGoods(platform::foundation::objectWithKeyValues<GoodsModel>({{"prodPic", "p/bad.png"}}),
                      list);
    ASSERT_TRUE(runUntil([&] { return log.contains("订单商品图片加载失败 :"); }));
    EXPECT_EQ(failed->imgView->image()->name(), "缓冲图片3");
    EXPECT_TRUE(platform::ui::View::recordedAnimations().empty());
}

}  // namespace
