/*
 * Checks GoodsListCell, which shows one row of up to two goods places whose views are found by
 * tag. The left place uses tags ending in 0 and the right place tags ending in 1: buttons 3000 and
 * 3001, name 5000, price 6000 and 6001, add-to-cart 7000 and 7001. Picture 4000, type 1200 and
 * separators 8000 and 9000 are checked only by the base tag. setDataArray refills the same cell
 * each time, and taps go to the delegate with the sender's tag. Relative picture paths are joined
 * to a base address read from the environment.
 */
#include "app/Common/GoodsListCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/GoodsListCellDelegate.h"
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
using vomo::GoodsListCell;
using vomo::GoodsModel;

// Records the tag of every place tap. It does not override the add-to-cart callback, so add taps
// are not recorded.
struct PlaceRecorder : vomo::GoodsListCellDelegate {
    std::vector<long> places;
    void goodsListCellBtnClick(ui::Button& sender) override { places.push_back(sender.tag); }
};

struct GoodsListRecorder : PlaceRecorder {
    std::vector<long> added;
    void goodsListCellAddToCartBtnClick(ui::Button& sender) override { added.push_back(sender.tag); }
};

// Builds a GoodsModel by key-value mapping, the same way a server reply would be read.
GoodsModel listCellGoods(const char* json) {
    return platform::foundation::objectWithKeyValues<GoodsModel>(nlohmann::json::parse(json));
}

class GoodsListCellTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Points relative picture paths at a local base address that nothing serves, so the
        // expected addresses can be written out and no picture ever loads.
        setenv("VOMO_IMAGE_BASE_URL", "http://127.0.0.1:1/img/", 1);
    }
    void TearDown() override {
        // Runs the loop first so pending picture loads end before the cache is cleared and the
        // base address is unset.
        loop().runUntilIdle();
        platform::net::ImageCache::shared().clearMemory();
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }
    // The cast to a reference throws std::bad_cast when the tagged view has a different type,
    // which fails the test.
    template <typename T>
    static T& view(GoodsListCell& cell, long tag) {
        return dynamic_cast<T&>(*cell.viewWithTag(tag));
    }
    static std::string text(GoodsListCell& cell, long tag) { return view<ui::Label>(cell, tag).text(); }

    vomo::test::TempHome home;
};

// One goods shows only the left place. setHasLine(true) shows both separators, and a cell without
// it keeps them hidden.
TEST_F(GoodsListCellTest, OneGoodsShowsTheLeftPlaceAndTheSeparatorsWhenAsked) {
    GoodsListCell cell;
    cell.setHasLine(true);
    cell.setDataArray({listCellGoods(R"({"commoName":"椰子","salePrice":12.5,"price":15,"stock":"3"})")});
    EXPECT_FALSE(view<ui::Button>(cell, 3000).isHidden());
    EXPECT_TRUE(view<ui::Button>(cell, 3001).isHidden());
    EXPECT_FALSE(cell.viewWithTag(9000)->isHidden());
    EXPECT_FALSE(cell.viewWithTag(8000)->isHidden());
    EXPECT_EQ(text(cell, 6000), "¥12.50元");
    // W 375: places of 172.5; the add button 5 above the price.
    EXPECT_EQ(view<ui::Button>(cell, 3001).frame(), ui::Rect(192.5, 10, 172.5, 232.5));
    EXPECT_EQ(view<ui::Button>(cell, 7000).frame(), ui::Rect(137.5, 200.5, 24, 24));

    GoodsListCell plain;
    plain.setDataArray({listCellGoods(R"({"commoName":"椰子"})")});
    EXPECT_TRUE(plain.viewWithTag(9000)->isHidden());
    EXPECT_TRUE(plain.viewWithTag(8000)->isHidden());
}

// A tag with a typeName shows the type label and pushes the name right with leading spaces, while
// an empty type hides the label. productName stands in for a missing commoName, and defaultPic is
// used before imgUrl. An absolute address is kept as it is. A stock of 0 or below gives the grey
// add image, but the add button is always shown.
TEST_F(GoodsListCellTest, PlacesShowTypeNamePricePictureAndStockOfTheirGoods) {
    struct Case {
        const char* goods;
        const char* typeName;
        const char* name;
        const char* price;
        const char* picture;
        const char* addImage;
    };
    const Case cases[] = {
        {R"({"commoName":"秒杀椰子","tag":{"type":"1","typeName":"秒杀"},"salePrice":12.5,"price":15,"stock":"2",
             "defaultPic":"g/a.png","imgUrl":"g/b.png"})",
         "秒杀", "          秒杀椰子", "¥12.50元", "http://127.0.0.1:1/img/g/a.png", "加入购物车"},
        {R"({"productName":"椰汁","price":15,"stock":"0","imgUrl":"g/b.png"})", nullptr, "椰汁", "¥15.00元",
         "http://127.0.0.1:1/img/g/b.png", "加入购物车_灰"},
        {R"({"commoName":"椰青","tag":{"type":""},"stock":"-3","defaultPic":"https://127.0.0.1:1/cdn/c.png"})",
         nullptr, "椰青", "", "https://127.0.0.1:1/cdn/c.png", "加入购物车_灰"},
        {R"({"stock":"1"})", nullptr, "", "", "", "加入购物车"},
    };
    GoodsListCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        // One cell filled again and again: nothing of the goods before stays.
        cell.setDataArray({listCellGoods(c.goods)});
        EXPECT_EQ(view<ui::Label>(cell, 1200).isHidden(), c.typeName == nullptr);
        if (c.typeName != nullptr) {
            EXPECT_EQ(text(cell, 1200), c.typeName);
        }
        EXPECT_EQ(text(cell, 5000), c.name);
        EXPECT_EQ(text(cell, 6000), c.price);
        EXPECT_EQ(view<ui::ImageView>(cell, 4000).imageAddress, c.picture);
        EXPECT_EQ(view<ui::Button>(cell, 7000).currentBackgroundImage()->name(), c.addImage);
        EXPECT_FALSE(view<ui::Button>(cell, 7000).isHidden());
    }
}

// salePrice is used when present, even at 0, and price is used otherwise. Both prices keep exactly
// two decimals and show the same text in either place.
TEST_F(GoodsListCellTest, ThePriceKeepsItsCentsAndFallsBackToTheListPrice) {
    struct Case {
        const char* goods;
        const char* price;
    };
    const Case cases[] = {
        {R"({"salePrice":12.5,"price":15})", "¥12.50元"},
        // Through a float this read ¥1234567.88元.
        {R"({"salePrice":1234567.89,"price":1300000})", "¥1234567.89元"},
        {R"({"price":99999999.99})", "¥99999999.99元"},
        {R"({"price":15})", "¥15.00元"},
        {R"({"salePrice":0,"price":15})", "¥0.00元"},
        // Neither: an empty label, never "(null)".
        {R"({"commoName":"椰子"})", ""},
    };
    GoodsListCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        cell.setDataArray({listCellGoods(c.goods), listCellGoods(c.goods)});
        EXPECT_EQ(text(cell, 6000), c.price);
        EXPECT_EQ(text(cell, 6001), c.price);
    }
}

// The S1 goods has stock 0, yet its add tap still reaches the delegate, so the grey image does not
// block the tap.
TEST_F(GoodsListCellTest, TapsInsideTheRowsGoodsReachTheDelegate) {
    platform::foundation::LogCapture log;
    GoodsListCell cell;
    auto recorder = std::make_shared<GoodsListRecorder>();
    cell.delegate = recorder;
    cell.setDataArray({listCellGoods(R"({"commoSkuNo":"S1","stock":"0"})"),
                       listCellGoods(R"({"commoSkuNo":"S2","stock":"4"})")});
    view<ui::Button>(cell, 3001).tap();
    view<ui::Button>(cell, 7000).tap();
    EXPECT_EQ(recorder->places, std::vector<long>{3001});
    EXPECT_EQ(recorder->added, std::vector<long>{7000});
    EXPECT_TRUE(log.contains("GoodsListCell->btnClick->btn.tag :3001"));

    // A row filled again with one goods: the right place takes no taps.
    cell.setDataArray({listCellGoods(R"({"commoSkuNo":"S3"})")});
    cell.btnClick(view<ui::Button>(cell, 3001));
    cell.addToCartBtnClick(view<ui::Button>(cell, 7001));
    EXPECT_EQ(recorder->places.size(), 1u);
    EXPECT_EQ(recorder->added.size(), 1u);

    // A delegate that handles only place taps: the add tap is ignored and the place tap on 3000 is
    // recorded.
    auto placesOnly = std::make_shared<PlaceRecorder>();
    cell.delegate = placesOnly;
    view<ui::Button>(cell, 7000).tap();
    view<ui::Button>(cell, 3000).tap();
    EXPECT_EQ(placesOnly->places, std::vector<long>{3000});
}

}  // namespace
