/*
 * Checks that ProductListModel fills each field only from its own reply key. Prices, stock and
 * limits are stored as texts, the tag stays raw JSON, and keys it has no field for are neither
 * read nor written back.
 */
#include "app/Models/ProductListModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::ProductListModel;

TEST(ProductListModelTest, FieldsFillOnlyFromTheirOwnKeysAndPricesStayText) {
    const json reply = {
        {"id", "88"},
        {"description", "x"},
        {"outletId", "12"},
        {"productId", "P9"},
        {"price", 9.9},
        {"marketPrice", "12"},
        {"stock", 0},
        {"limitBuyNum", 2},
        {"productName", "牛奶"},
        {"tag", {{"type", "2"}}},
        {"showBuyState", 1},
        {"showBuyStateName", "立即抢购"},
        {"imgUrl", "/a.jpg"},
    };
    // Numbers such as 9.9, 0 and 2 become the texts "9.9", "0" and "2".
    const auto p = objectWithKeyValues<ProductListModel>(reply);
    EXPECT_EQ(p.productId, "P9");
    EXPECT_EQ(p.price, "9.9");
    EXPECT_EQ(p.marketPrice, "12");
    EXPECT_EQ(p.stock, "0");
    EXPECT_EQ(p.limitBuyNum, "2");
    EXPECT_EQ(p.productName, "牛奶");
    // The tag dictionary is kept whole as JSON.
    EXPECT_EQ(p.tag, reply["tag"]);
    EXPECT_EQ(p.showBuyState, "1");
    EXPECT_EQ(p.showBuyStateName, "立即抢购");
    EXPECT_EQ(p.imgUrl, "/a.jpg");

    // Writing the model back out must not emit "id" or "outletId", which shows the model holds no
    // such fields.
    json written = json::object();
    platform::foundation::keyValuesInto(p, written);
    EXPECT_FALSE(written.contains("id"));
    EXPECT_FALSE(written.contains("outletId"));
}

TEST(ProductListModelTest, NotADictionaryGivesAnEmptyRecord) {
    // An array in place of a dictionary gives a record with no text fields set and a null tag.
    const auto p = objectWithKeyValues<ProductListModel>(json::array({{{"productId", "P9"}}}));
    EXPECT_FALSE(p.productId.has_value());
    EXPECT_TRUE(p.tag.is_null());
}

}  // namespace
