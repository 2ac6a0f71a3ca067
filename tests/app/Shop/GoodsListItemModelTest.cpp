/*
 * Checks how a key-value dictionary is turned into the shop's goods list item, and that the same
 * reply gives nothing to the merchant list item and merchant category records. objectWithKeyValues
 * builds a record from the dictionary. keyValuesInto then writes a record back out, so the test
 * can see which keys the record kept. A value that is not a dictionary is given for the nested
 * goods to show that it stays null.
 */
#include "app/Shop/GoodsListItemModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Shop/MerchantCategoryModel.h"
#include "app/Shop/MerchantListItemModel.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;

// Only the goods list item has fields for the renamed keys; in the other two records the renaming
// finds nothing to fill.
TEST(GoodsListItemModelTest, IdAndDescriptionFillOnlyTheGoodsListItem) {
    // "id" and "description" go to Mid and desc. The integer indexColumn 3 is read as the string
    // "3", and the text price "6.8" is read as the number 6.8.
    const json reply = {{"id", "g-1"},
                        {"description", "说明"},
                        {"indexColumn", 3},
                        {"deziCommodityVo", {{"productId", "p9"}, {"commoName", "椰子"}, {"price", "6.8"}}}};
    const auto item = objectWithKeyValues<vomo::GoodsListItemModel>(reply);
    EXPECT_EQ(item.Mid, "g-1");
    EXPECT_EQ(item.desc, "说明");
    EXPECT_EQ(item.indexColumn, "3");
    ASSERT_NE(item.deziCommodityVo, nullptr);
    EXPECT_EQ(item.deziCommodityVo->productId, "p9");
    EXPECT_EQ(item.deziCommodityVo->commoName, "椰子");
    EXPECT_EQ(item.deziCommodityVo->price, 6.8);

    json written;
    platform::foundation::keyValuesInto(objectWithKeyValues<vomo::MerchantListItemModel>(reply), written);
    // The output stays null because the merchant record took no key from this reply.
    EXPECT_TRUE(written.is_null()) << written;
    platform::foundation::keyValuesInto(objectWithKeyValues<vomo::MerchantCategoryModel>(reply), written);
    EXPECT_TRUE(written.is_null()) << written;
}

TEST(GoodsListItemModelTest, GoodsThatIsNotADictionaryStaysAbsent) {
    // A plain string, an array that holds a goods-like object, and JSON null are each refused as
    // the nested goods.
    for (const json& value : {json("p9"), json::array({{{"productId", "p9"}}}), json(nullptr)}) {
        EXPECT_EQ(objectWithKeyValues<vomo::GoodsListItemModel>({{"deziCommodityVo", value}}).deziCommodityVo,
                  nullptr)
            << value;
    }
}

}  // namespace
