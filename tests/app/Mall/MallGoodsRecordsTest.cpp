/*
 * Tests for MallField and the goods, banner, search and detail records built from mall JSON.
 * MallField wraps one JSON value unchanged and reads it as text, number or boolean on demand; each
 * record's initWithAttributes copies chosen keys into MallFields and derives a few, such as prices
 * from the last prodPrices entry and the tick from buyState. The fixture sets
 * VOMO_MALL_IMAGE_BASE_URL for each test so search items can prefix relative pictures. The archive
 * and copy tests round-trip records through KeyedArchiver and KeyedUnarchiver and check that only
 * a fixed set of fields survives and that a record reads back only as its written class.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Mall/MallField.h"
#include "app/Mall/QKB2CBannerModel.h"
#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {
namespace {

using nlohmann::json;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

/// A cart line as the mall sends it; numbers and texts mixed as the back end mixes them.
json cartLine() {
    // Holds keys a goods line reads and keys it does not (price, marketPrice, type), with numbers
    // and texts mixed so the tests can see that types are kept.
    return {{"prodName", "椰子印花文化衫 白色 M"},
            {"commoTitle", "纯棉透气"},
            {"prodNo", "P100101"},
            {"commodityNo", "C1001"},
            {"picUrl", "goods/C1001-1.png"},
            {"prodPic", "goods/P100101.png"},
            {"defaultPic", "goods/default.png"},
            {"categoryNo", 31},
            {"originalPrice", 89},
            {"currentPrice", "59.00"},
            {"quantity", 2},
            {"saleTotalPrice", 118.5},
            {"disCountTotalFee", "0"},
            {"weight", 0.3},
            {"price", 59},
            {"marketPrice", 99},
            {"sellerName", "椰风海韵旗舰店"},
            {"sellerNo", "MS01"},
            {"aftersaleState", "2"},
            {"aftersaleStateName", "退款中"},
            {"specText", "颜色:白色 尺码:M"},
            {"type", "banner-kind"}};
}

class MallGoodsRecordsTest : public ::testing::Test {
  protected:
    // Overwrite flag 1 replaces any value already in the environment; TearDown removes it so tests
    // outside the fixture see no base URL.
    void SetUp() override { setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1); }
    void TearDown() override { unsetenv("VOMO_MALL_IMAGE_BASE_URL"); }
};

// Plain test without the fixture: MallField needs no image base.
TEST(MallFieldTest, KeepsTheValueAsGivenAndReadsItAsTextNumberOrBoolean) {
    struct Case {
        json value;
        std::optional<std::string> text;
        double number;
        bool boolean;
    };
    // Each row gives a value, its text (nullopt when not readable as text), its number and its
    // boolean; "12.5元" reads as 12.5, the text "0" as false, 0.5 as true and true as text "1",
    // while null and an array read as nothing, 0 and false.
    const std::vector<Case> cases = {
        {"12.5元", "12.5元", 12.5, true},
        {59, "59", 59, true},
        {0.5, "0.5", 0.5, true},
        {"0", "0", 0, false},
        {true, "1", 1, true},
        {nullptr, std::nullopt, 0, false},
        {json::array({1}), std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        const MallField field(c.value);
        // isPresent is false only for the null case here; the array is present though it reads as
        // nothing.
        EXPECT_EQ(field.isPresent(), !c.value.is_null()) << c.value;
        EXPECT_EQ(field.value(), c.value);
        EXPECT_EQ(field.text(), c.text) << c.value;
        EXPECT_DOUBLE_EQ(field.number(), c.number) << c.value;
        EXPECT_EQ(field.boolean(), c.boolean) << c.value;
    }
    // The number 1 and the text "1" are different values.
    EXPECT_FALSE(MallField(json(1)) == MallField(json("1")));
    // forKey on an object gives the key's value, equal to fromText("x") since both hold the JSON
    // text "x".
    EXPECT_EQ(MallField::forKey(json{{"a", "x"}}, "a"), MallField::fromText("x"));
    // When the source is not an object, forKey yields an absent field instead of failing.
    EXPECT_FALSE(MallField::forKey(json("not a dictionary"), "a").isPresent());
}

TEST_F(MallGoodsRecordsTest, AGoodsLineReadsItsKeysAsTheyCome) {
    // prodName fills three fields at once: goodsName, summary and commoName.
    const auto line = QKB2CGoodsModel::initWithAttributes(cartLine());
    EXPECT_EQ(line->goodsName.value(), "椰子印花文化衫 白色 M");
    EXPECT_EQ(line->summary.value(), "椰子印花文化衫 白色 M");
    EXPECT_EQ(line->commoName.value(), "椰子印花文化衫 白色 M");
    EXPECT_EQ(line->goodsSubTitle.value(), "纯棉透气");
    EXPECT_EQ(line->goodsNo.value(), "P100101");
    EXPECT_EQ(line->commodityNo.value(), "C1001");
    // Pictures of a goods line stay as the reply gives them.
    EXPECT_EQ(line->imgURL.value(), "goods/C1001-1.png");
    EXPECT_EQ(line->prodImgURL.value(), "goods/P100101.png");
    EXPECT_EQ(line->defaultPic.value(), "goods/default.png");
    // categoryNo stays the number 31 and currentPrice stays the text "59.00": nothing is converted
    // when read.
    EXPECT_EQ(line->categoryNo.value(), 31);
    EXPECT_EQ(line->originalPrice.value(), 89);
    EXPECT_EQ(line->currentPrice.value(), "59.00");
    EXPECT_EQ(line->quantity.value(), 2);
    EXPECT_EQ(line->saleTotalAmt.value(), 118.5);
    EXPECT_EQ(line->discount.value(), "0");
    EXPECT_EQ(line->weight.value(), 0.3);
    EXPECT_EQ(line->price.value(), 59);
    EXPECT_EQ(line->sellerName.value(), "椰风海韵旗舰店");
    EXPECT_EQ(line->sellerNo.value(), "MS01");
    EXPECT_EQ(line->aftersaleState.value(), "2");
    EXPECT_EQ(line->aftersaleStateName.value(), "退款中");
    EXPECT_EQ(line->specText.value(), "颜色:白色 尺码:M");
    // Keys a goods line does not read.
    EXPECT_FALSE(line->prodNo.isPresent());
    EXPECT_FALSE(line->link.isPresent());
    EXPECT_FALSE(line->deliveryFeeTotal.isPresent());
    EXPECT_FALSE(line->productNum.isPresent());
    EXPECT_FALSE(line->feeTotal.isPresent());
    // A goods line always gets a detail model, even from null input below.
    ASSERT_NE(line->goodsDetailModel, nullptr);

    // A banner reads the same keys as a goods line but leaves type empty although the input has
    // it.
    const auto banner = QKB2CBannerModel::initWithAttributes(cartLine());
    EXPECT_EQ(banner->goodsNo.value(), "P100101");
    EXPECT_FALSE(banner->type.isPresent());
    EXPECT_EQ(banner->archiveClassName(), "QKB2CBannerModel");

    // Null attributes give an empty line, unselected, still with a detail model.
    const auto empty = QKB2CGoodsModel::initWithAttributes(nullptr);
    EXPECT_FALSE(empty->goodsName.isPresent());
    EXPECT_FALSE(empty->isSelected);
    ASSERT_NE(empty->goodsDetailModel, nullptr);
}

TEST_F(MallGoodsRecordsTest, TheLastPriceEntryWinsAndTicksComeFromBuyState) {
    struct Case {
        const char* name;
        json prodPrices;  // null: the key is absent
        json marketPrice;
        json sellPrice;
    };
    // Without prodPrices, or with an empty array, marketPrice falls back to the top-level 99 and
    // sellPrice stays absent; with entries the last one supplies both, so "two" yields the texts
    // "79" and "49".
    const std::vector<Case> prices = {
        {"none", nullptr, 99, nullptr},
        {"empty", json::array(), 99, nullptr},
        {"one", json::array({{{"marketPrice", 89}, {"sellPrice", 59}}}), 89, 59},
        {"two",
         json::array(
             {{{"marketPrice", 89}, {"sellPrice", 59}}, {{"marketPrice", "79"}, {"sellPrice", "49"}}}),
         "79", "49"},
        // An entry without a price empties it: the entry stands whole.
        {"two, the last without a market price",
         json::array({{{"marketPrice", 89}, {"sellPrice", 59}}, {{"sellPrice", 49}}}), nullptr, 49},
    };
    for (const Case& c : prices) {
        json attributes = cartLine();
        if (!c.prodPrices.is_null())
            attributes["prodPrices"] = c.prodPrices;
        const auto line = QKB2CGoodsModel::initWithAttributes(attributes);
        EXPECT_EQ(line->marketPrice.value(), c.marketPrice) << c.name;
        EXPECT_EQ(line->sellPrice.value(), c.sellPrice) << c.name;
    }

    // buyState ticks the line for true and "1"; absent, "0", false and 0 leave it unticked, as
    // MallField's boolean reads them.
    const std::vector<std::pair<json, bool>> ticks = {{nullptr, false}, {true, true},   {"0", false},
                                                      {"1", true},      {false, false}, {0, false}};
    for (const auto& [buyState, ticked] : ticks) {
        json attributes = cartLine();
        if (!buyState.is_null())
            attributes["buyState"] = buyState;
        // isHideTick is true in the input yet false on the line, so it is not taken from the
        // attributes.
        attributes["isHideTick"] = true;
        const auto line = QKB2CGoodsModel::initWithAttributes(attributes);
        EXPECT_EQ(line->isSelected, ticked) << buyState;
        EXPECT_FALSE(line->isHideTick) << buyState;
    }
}

TEST_F(MallGoodsRecordsTest, ASearchItemChoosesItsNameNumberAndPicture) {
    struct Case {
        json attributes;
        json goodsName;
        json goodsNo;
        json imgURL;
    };
    // Name prefers title over productName, number prefers defProdNo over prodNo (a numeric prodNo
    // stays a number), picture prefers prodPicUrl over imgUrl; a relative picture gets the base
    // URL, full http or https URLs are kept, and a non-text picture gives none.
    const std::vector<Case> cases = {
        {{{"title", "椰子壳收纳碗"},
          {"productName", "收纳碗"},
          {"defProdNo", "P100201"},
          {"prodNo", "P100202"}},
         "椰子壳收纳碗",
         "P100201",
         nullptr},
        {{{"productName", "收纳碗"},
          {"prodNo", 100202},
          {"prodPicUrl", "goods/a.png"},
          {"imgUrl", "goods/b.png"}},
         "收纳碗",
         100202,
         "http://img.test/ecos_img/goods/a.png"},
        {{{"imgUrl", "http://cdn.test/b.png"}}, nullptr, nullptr, "http://cdn.test/b.png"},
        {{{"imgUrl", "https://cdn.test/c.png"}}, nullptr, nullptr, "https://cdn.test/c.png"},
        {{{"imgUrl", json::object()}}, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto item = QKB2CSearchGoodsModel::initWithAttributes(c.attributes);
        EXPECT_EQ(item->goodsName.value(), c.goodsName) << c.attributes;
        EXPECT_EQ(item->goodsNo.value(), c.goodsNo) << c.attributes;
        EXPECT_EQ(item->imgURL.value(), c.imgURL) << c.attributes;
    }

    const auto item = QKB2CSearchGoodsModel::initWithAttributes({{"title", "椰子沙滩拖鞋"},
                                                                 {"commoNo", "C1003"},
                                                                 {"price", "39"},
                                                                 {"salesVolume", 97},
                                                                 {"prodName", "不读"}});
    // commoNo fills commodityNo, price stays the text "39" and salesVolume fills sellCount.
    EXPECT_EQ(item->commodityNo.value(), "C1003");
    EXPECT_EQ(item->price.value(), "39");
    EXPECT_EQ(item->sellCount.value(), 97);
    // None of the goods line's keys, and no detail.
    EXPECT_FALSE(item->summary.isPresent());
    EXPECT_FALSE(item->commoName.isPresent());
    // Unlike a goods line, a search item has no detail model.
    EXPECT_EQ(item->goodsDetailModel, nullptr);
}

TEST_F(MallGoodsRecordsTest, ArchiveAndCopyOfAGoodsLineKeepTheTwelveFieldsOnly) {
    json attributes = cartLine();
    attributes["buyState"] = true;
    const auto line = QKB2CGoodsModel::initWithAttributes(attributes);
    // Set after construction to show that archive and copy drop them.
    line->isFavorite = true;
    line->tag = 7;
    line->deliveryFeeTotal = MallField(json(5));

    const std::string data = KeyedArchiver::archivedDataWithRootObject(*line);
    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CGoodsModel>(data);
    ASSERT_NE(back, nullptr);
    const auto copied = std::dynamic_pointer_cast<QKB2CGoodsModel>(line->copy());
    ASSERT_NE(copied, nullptr);
    // The read-back and the copy must agree on the same twelve kept fields and the same dropped
    // ones.
    for (const auto& record : {back, copied}) {
        EXPECT_EQ(record->goodsName, line->goodsName);
        EXPECT_EQ(record->summary, line->summary);
        EXPECT_EQ(record->goodsNo, line->goodsNo);
        EXPECT_EQ(record->originalPrice.value(), 89);
        EXPECT_EQ(record->currentPrice.value(), "59.00");
        EXPECT_EQ(record->imgURL, line->imgURL);
        EXPECT_EQ(record->quantity.value(), 2);
        EXPECT_EQ(record->saleTotalAmt.value(), 118.5);
        EXPECT_EQ(record->discount.value(), "0");
        EXPECT_EQ(record->price.value(), 59);
        EXPECT_EQ(record->sellerName, line->sellerName);
        EXPECT_EQ(record->sellerNo, line->sellerNo);

        EXPECT_FALSE(record->goodsSubTitle.isPresent());
        EXPECT_FALSE(record->commodityNo.isPresent());
        EXPECT_FALSE(record->marketPrice.isPresent());
        // isSelected was true from buyState but is not kept, so it returns false.
        EXPECT_FALSE(record->isSelected);
        EXPECT_FALSE(record->isFavorite);
        EXPECT_EQ(record->tag, 0);
        EXPECT_FALSE(record->deliveryFeeTotal.isPresent());
        EXPECT_EQ(record->goodsDetailModel, nullptr);
    }
    // copy builds a new object rather than sharing the original.
    EXPECT_NE(copied.get(), line.get());
    // A line reads back only as the class it was written as.
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CSearchGoodsModel>(data), nullptr);

    // A missing key leaves its field empty.
    const auto sparse = QKB2CGoodsModel::initWithAttributes({{"prodNo", "P1"}});
    // Archiving a record with one key reads back with only that field; the rest stay absent rather
    // than defaulted.
    const auto sparseBack = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CGoodsModel>(
        KeyedArchiver::archivedDataWithRootObject(*sparse));
    ASSERT_NE(sparseBack, nullptr);
    EXPECT_EQ(sparseBack->goodsNo.value(), "P1");
    EXPECT_FALSE(sparseBack->goodsName.isPresent());
    EXPECT_FALSE(sparseBack->price.isPresent());

    // A detail record keeps the base's archive: its own fields are not written.
    auto detail = QKB2CGoodsDetailModel::initWithAttributes(
        {{"commodityData", {{"commoName", "椰子壳收纳碗"}, {"commoPics", {"a.png"}}}}});
    const auto detailBack = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CGoodsDetailModel>(
        KeyedArchiver::archivedDataWithRootObject(*detail));
    ASSERT_NE(detailBack, nullptr);
    EXPECT_EQ(detailBack->goodsName.value(), "椰子壳收纳碗");
    // commoPics is read into picsArray on init but not archived, while goodsName, a base field,
    // survives.
    EXPECT_FALSE(detailBack->picsArray.isPresent());
    // copy keeps the detail's dynamic type.
    EXPECT_NE(std::dynamic_pointer_cast<QKB2CGoodsDetailModel>(detail->copy()), nullptr);
}

TEST_F(MallGoodsRecordsTest, ArchiveAndCopyOfASearchItemKeepFourFields) {
    auto item = QKB2CSearchGoodsModel::initWithAttributes({{"title", "椰子印花文化衫"},
                                                           {"defProdNo", "P100101"},
                                                           {"commoNo", "C1001"},
                                                           {"price", 59},
                                                           {"imgUrl", "g/1.png"},
                                                           {"salesVolume", 3}});
    // Set by hand after init; of these only summary survives archive and copy.
    item->summary = MallField::fromText("纯棉");
    item->currentPrice = MallField(json(59));
    item->sellerName = MallField::fromText("椰风海韵旗舰店");

    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CSearchGoodsModel>(
        KeyedArchiver::archivedDataWithRootObject(*item));
    ASSERT_NE(back, nullptr);
    const auto copied = std::dynamic_pointer_cast<QKB2CSearchGoodsModel>(item->copy());
    ASSERT_NE(copied, nullptr);
    for (const auto& record : {back, copied}) {
        EXPECT_EQ(record->goodsName.value(), "椰子印花文化衫");
        EXPECT_EQ(record->summary.value(), "纯棉");
        EXPECT_EQ(record->goodsNo.value(), "P100101");
        // Both the read-back and the copy hold the picture already prefixed with the base URL.
        EXPECT_EQ(record->imgURL.value(), "http://img.test/ecos_img/g/1.png");
        // Fields the goods archive would keep are not the search item's.
        EXPECT_FALSE(record->price.isPresent());
        EXPECT_FALSE(record->currentPrice.isPresent());
        EXPECT_FALSE(record->sellerName.isPresent());
        EXPECT_FALSE(record->commodityNo.isPresent());
        EXPECT_FALSE(record->sellCount.isPresent());
    }
}

}  // namespace
}  // namespace vomo
