/*
 * Checks GoodsModel mapping. The reply key id fills Mid and description fills desc, while reply
 * keys named Mid or desc fill nothing. Scalar values convert to each field's declared type, and
 * dictionaries and lists are kept as raw JSON. keyValuesInto writes the reply names back, so a
 * record survives a dictionary round trip.
 */
#include "app/Models/GoodsModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::GoodsModel;

TEST(GoodsModelTest, IdAndDescriptionFillRenamedFields) {
    // The reply carries both the renamed keys and keys spelled like the field names. Only the
    // renamed keys may fill the fields.
    const auto g = objectWithKeyValues<GoodsModel>(
        {{"id", "88"}, {"description", "x"}, {"outletId", "12"}, {"Mid", "no"}, {"desc", "no"}});
    EXPECT_EQ(g.Mid, "88");
    EXPECT_EQ(g.desc, "x");
    EXPECT_EQ(g.outletId, "12");
}

TEST(GoodsModelTest, ReplyKeysMidAndDescFillNothing) {
    const auto g = objectWithKeyValues<GoodsModel>({{"Mid", "88"}, {"desc", "x"}});
    EXPECT_FALSE(g.Mid.has_value());
    EXPECT_FALSE(g.desc.has_value());
}

// The field's type decides the conversion, not the reply value. stock, limitBuyNum, showBuyState
// and priceTotalApp are text, so numbers become their text, for example 2.5 becomes "2.5". price,
// salePrice, markerPrice, quantity and buyState are numbers, so strings such as "12.5" are parsed.
TEST(GoodsModelTest, ConversionsFollowTheFieldType) {
    const json reply = {
        {"stock", 0},           {"limitBuyNum", 5},    {"showBuyState", 2.5},
        {"price", "12.5"},      {"salePrice", 9.9},    {"markerPrice", "20"},
        {"quantity", "3"},      {"buyState", 1},       {"priceTotalApp", 37.5},
        {"isLifeService", "1"}, {"commoName", "苹果"},
    };
    const auto g = objectWithKeyValues<GoodsModel>(reply);
    EXPECT_EQ(g.stock, "0");
    EXPECT_EQ(g.limitBuyNum, "5");
    EXPECT_EQ(g.showBuyState, "2.5");
    EXPECT_EQ(g.price, 12.5);
    EXPECT_EQ(g.salePrice, 9.9);
    EXPECT_EQ(g.markerPrice, 20.0);
    EXPECT_EQ(g.quantity, 3.0);
    EXPECT_EQ(g.buyState, 1.0);
    EXPECT_EQ(g.priceTotalApp, "37.5");
    EXPECT_TRUE(g.isLifeService);
    EXPECT_EQ(g.commoName, "苹果");
}

// isLifeService accepts JSON booleans, the integers 0 and 1, and the strings "0", "1" and "true".
TEST(GoodsModelTest, BooleanField) {
    const std::pair<json, bool> cases[] = {
        {true, true}, {false, false}, {1, true}, {0, false}, {"1", true}, {"0", false}, {"true", true},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(objectWithKeyValues<GoodsModel>({{"isLifeService", value}}).isLifeService, expected)
            << value;
    }
}

// A null value leaves optional fields unset and leaves the raw JSON field tag as JSON null.
// salePrice is missing from the reply altogether. The plain bool flags start false.
TEST(GoodsModelTest, MissingAndNullLeaveFieldsUnset) {
    const auto g =
        objectWithKeyValues<GoodsModel>({{"price", nullptr}, {"commoName", nullptr}, {"tag", nullptr}});
    EXPECT_FALSE(g.price.has_value());
    EXPECT_FALSE(g.commoName.has_value());
    EXPECT_TRUE(g.tag.is_null());
    EXPECT_FALSE(g.salePrice.has_value());
    EXPECT_FALSE(g.isEdit);
    EXPECT_FALSE(g.allSelected);
    EXPECT_FALSE(g.allUnSelected);
    EXPECT_FALSE(g.isLifeService);
}

// These fields hold the nested JSON unchanged and are compared whole against the reply.
TEST(GoodsModelTest, DictionariesAndListsStayAsGiven) {
    const json reply = {
        {"tag", {{"type", "1"}, {"typeName", "新品"}}},
        {"promotionTag", {{"words", "满减"}, {"tip", "满 50 减 5"}}},
        {"secKillInfo", {{"secKillState", "1"}, {"timeRemain", 3600000}}},
        {"explanation", {{"infoList", json::array({"a", "b"})}}},
        {"images", {"/p/1.jpg", "/p/2.jpg"}},
    };
    const auto g = objectWithKeyValues<GoodsModel>(reply);
    EXPECT_EQ(g.tag, reply["tag"]);
    EXPECT_EQ(g.promotionTag, reply["promotionTag"]);
    EXPECT_EQ(g.secKillInfo, reply["secKillInfo"]);
    EXPECT_EQ(g.explanation, reply["explanation"]);
    EXPECT_EQ(g.images, reply["images"]);
    // Copied out of the nested blocks by the goods detail, never by the mapping.
    EXPECT_FALSE(g.words.has_value());
    EXPECT_FALSE(g.secKillState.has_value());
}

// Writing back uses the reply names id and description, so mapping that dictionary again refills
// Mid and desc. The integer price 3 comes back as 3.0.
TEST(GoodsModelTest, RecordToDictionaryToRecordKeepsTheRenamedKeys) {
    const auto g = objectWithKeyValues<GoodsModel>({{"id", "88"}, {"description", "x"}, {"price", 3}});
    json dict = json::object();
    platform::foundation::keyValuesInto(g, dict);
    EXPECT_EQ(dict.value("id", ""), "88");
    EXPECT_EQ(dict.value("description", ""), "x");
    const auto again = objectWithKeyValues<GoodsModel>(dict);
    EXPECT_EQ(again.Mid, "88");
    EXPECT_EQ(again.desc, "x");
    EXPECT_EQ(again.price, 3.0);
}

}  // namespace
