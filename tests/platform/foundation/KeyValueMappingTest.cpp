/*
 * Checks objectWithKeyValues and the related helpers, which fill a struct from a JSON reply
 * through the struct's static keyValueTable. Each field entry binds a reply key to a member
 * pointer, replacedKeys points a field at a different reply key, and inherit copies a base's
 * entries first. Each value is converted to the member's type, and a value that cannot be
 * converted leaves the member at its default. keyValuesInto writes the fields back under the same
 * reply keys. The table may walk the reply's keys in order or look each one up, and both ways must
 * give the same result.
 */
#include "platform/foundation/KeyValueMapping.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using namespace platform::foundation;

// Nested record, used both as a shared_ptr field and as list elements.
struct OpeningTime {
    std::optional<std::string> timeStart;
    std::optional<std::string> timeOver;
    // Built once, on the first call, as a function-local static, and reused for every mapping.
    static const KeyValueTable<OpeningTime>& keyValueTable() {
        static const auto table = KeyValueTable<OpeningTime>()
                                      .field("timeStart", &OpeningTime::timeStart)
                                      .field("timeOver", &OpeningTime::timeOver);
        return table;
    }
};

// Holds fields of many kinds, so one table covers strings, integers, floating numbers, booleans,
// optionals, a nested record, raw JSON and two kinds of list.
struct Shop {
    std::optional<std::string> Mid;
    std::optional<std::string> desc;
    std::optional<std::string> outletId;
    // A plain string, not an optional: an absent or unconvertible value leaves it empty.
    std::string stock;
    long long salesVolumeOfMonth = 0;
    int status = 0;
    double sendPrice = 0;
    float score = 0;
    std::optional<double> marketPrice;
    bool isLifeService = false;
    std::shared_ptr<OpeningTime> businessTimes;
    // Raw json member, which keeps the reply's value as it is.
    json businessTimesArr;
    std::vector<OpeningTime> periods;
    std::vector<std::shared_ptr<OpeningTime>> sharedPeriods;

    static std::map<std::string, std::string> replacedKeyFromPropertyName() {
        // Keyed by field name, valued by reply key. Only these two fields read other keys, so a
        // reply's own "Mid" and "desc" are ignored.
        return {{"Mid", "id"}, {"desc", "description"}};
    }
    static const KeyValueTable<Shop>& keyValueTable() {
        static const auto table = KeyValueTable<Shop>()
                                      .field("Mid", &Shop::Mid)
                                      .field("desc", &Shop::desc)
                                      .field("outletId", &Shop::outletId)
                                      .field("stock", &Shop::stock)
                                      .field("salesVolumeOfMonth", &Shop::salesVolumeOfMonth)
                                      .field("status", &Shop::status)
                                      .field("sendPrice", &Shop::sendPrice)
                                      .field("score", &Shop::score)
                                      .field("marketPrice", &Shop::marketPrice)
                                      .field("isLifeService", &Shop::isLifeService)
                                      .field("businessTimes", &Shop::businessTimes)
                                      .field("businessTimesArr", &Shop::businessTimesArr)
                                      .field("periods", &Shop::periods)
                                      .field("sharedPeriods", &Shop::sharedPeriods)
                                      .replacedKeys(replacedKeyFromPropertyName());
        return table;
    }
};

struct Order {
    std::optional<std::string> orderNo;
    std::optional<std::string> auditState;
    static const KeyValueTable<Order>& keyValueTable() {
        static const auto table =
            KeyValueTable<Order>().field("orderNo", &Order::orderNo).field("auditState", &Order::auditState);
        return table;
    }
};

struct RefundOrder : Order {
    long long refundState = 0;
    long long auditStateNumber = 0;
    // Order's entries are copied first, so the later "auditState" entry takes that key away from
    // the base member; the order of entries decides which member owns a key.
    static const KeyValueTable<RefundOrder>& keyValueTable() {
        static const auto table = KeyValueTable<RefundOrder>()
                                      .inherit(Order::keyValueTable())
                                      .field("refundState", &RefundOrder::refundState)
                                      .field("auditState", &RefundOrder::auditStateNumber);
        return table;
    }
};

TEST(KeyValueMappingTest, RenamedKeysFillRenamedFieldsOnly) {
    // Unknown keys are ignored and do not stop the mapping.
    auto shop = objectWithKeyValues<Shop>(json::parse(R"({"id": "88", "description": "x", "outletId": "12",
                                                        "Mid": "no", "desc": "no", "unknown": 1})"));
    EXPECT_EQ(shop.Mid, "88");
    EXPECT_EQ(shop.desc, "x");
    EXPECT_EQ(shop.outletId, "12");
}

TEST(KeyValueMappingTest, ConversionsByFieldType) {
    struct Case {
        const char* reply;
        std::string stock;
        long long sales;
        double sendPrice;
        bool lifeService;
    };
    // Conversion follows the member type. A string takes numbers and booleans as text (0 → "0",
    // 2.5 → "2.5", true → "1"). An integer truncates numbers (12.9 → 12), reads leading digits
    // ("12abc" → 12) and takes true as 1. A double rejects non-numeric text ("abc" → 0). A bool
    // takes 1, "1" and "true". Null, objects and arrays leave every member at its default.
    const Case cases[] = {
        {R"({"stock": 0, "salesVolumeOfMonth": "12", "sendPrice": "20.5", "isLifeService": true})", "0", 12,
         20.5, true},
        {R"({"stock": "7", "salesVolumeOfMonth": 12, "sendPrice": 20, "isLifeService": 1})", "7", 12, 20,
         true},
        {R"({"stock": 2.5, "salesVolumeOfMonth": 12.9, "sendPrice": "abc", "isLifeService": "1"})", "2.5", 12,
         0, true},
        {R"({"stock": true, "salesVolumeOfMonth": "12abc", "isLifeService": "true"})", "1", 12, 0, true},
        {R"({"isLifeService": false, "salesVolumeOfMonth": true})", "", 1, 0, false},
        {R"({"isLifeService": 0})", "", 0, 0, false},
        {R"({"isLifeService": "0"})", "", 0, 0, false},
        {R"({"isLifeService": "false"})", "", 0, 0, false},
        {R"({"stock": null, "salesVolumeOfMonth": null, "sendPrice": null, "isLifeService": null})", "", 0, 0,
         false},
        {R"({"stock": {"a": 1}, "salesVolumeOfMonth": [1], "sendPrice": {}, "isLifeService": []})", "", 0, 0,
         false},
    };
    for (const auto& c : cases) {
        auto shop = objectWithKeyValues<Shop>(json::parse(c.reply));
        EXPECT_EQ(shop.stock, c.stock) << c.reply;
        EXPECT_EQ(shop.salesVolumeOfMonth, c.sales) << c.reply;
        EXPECT_EQ(shop.sendPrice, c.sendPrice) << c.reply;
        EXPECT_EQ(shop.isLifeService, c.lifeService) << c.reply;
    }
}

TEST(KeyValueMappingTest, AbsentStaysAbsent) {
    // A null under either the renamed key or the field's own name leaves the optional empty.
    auto shop = objectWithKeyValues<Shop>(json::parse(R"({"Mid": null, "id": null, "marketPrice": null})"));
    EXPECT_EQ(shop.Mid, std::nullopt);
    EXPECT_EQ(shop.marketPrice, std::nullopt);
    EXPECT_FALSE(shop.businessTimes);
    EXPECT_TRUE(shop.businessTimesArr.is_null());

    auto priced =
        objectWithKeyValues<Shop>(json::parse(R"({"marketPrice": 0, "score": "4.5", "status": "1"})"));
    // A zero still fills an optional double: absence is nullopt, not 0. Numeric text also fills
    // float and int members.
    EXPECT_EQ(priced.marketPrice, 0.0);
    EXPECT_EQ(priced.score, 4.5f);
    EXPECT_EQ(priced.status, 1);

    // Input that is not an object gives a default-constructed record, not an error.
    for (const json& notADictionary : {json(), json::array({1}), json("x")}) {
        auto empty = objectWithKeyValues<Shop>(notADictionary);
        EXPECT_EQ(empty.Mid, std::nullopt);
        EXPECT_EQ(empty.stock, "");
    }
}

TEST(KeyValueMappingTest, NestedRecordsListsAndRawValues) {
    const json reply = json::parse(R"({
        "businessTimes": {"timeStart": "09:00", "timeOver": 2200},
        "businessTimesArr": [{"timeStart": "09:00", "timeOver": "22:00"}],
        "periods": [{"timeStart": "a"}, 5, null, {"timeStart": "b"}],
        "sharedPeriods": [{"timeOver": "c"}]
    })");
    // The nested object becomes a new shared record, and its number 2200 converts to text like any
    // string field. periods keeps only its object elements, in order, and drops 5 and null.
    auto shop = objectWithKeyValues<Shop>(reply);
    ASSERT_TRUE(shop.businessTimes);
    EXPECT_EQ(shop.businessTimes->timeStart, "09:00");
    EXPECT_EQ(shop.businessTimes->timeOver, "2200");
    EXPECT_EQ(shop.businessTimesArr, reply["businessTimesArr"]);
    ASSERT_EQ(shop.periods.size(), 2u);
    EXPECT_EQ(shop.periods[0].timeStart, "a");
    EXPECT_EQ(shop.periods[1].timeStart, "b");
    ASSERT_EQ(shop.sharedPeriods.size(), 1u);
    EXPECT_EQ(shop.sharedPeriods[0]->timeOver, "c");

    // A raw field keeps a number as a number and a text as a text.
    auto raw = objectWithKeyValues<Shop>(
        json::parse(R"({"businessTimesArr": 12.5, "businessTimes": "x", "periods": {}})"));
    // A raw field keeps a scalar as it is. A string cannot become a record, so the pointer stays
    // null, and an object is not a list, so periods stays empty.
    EXPECT_EQ(raw.businessTimesArr, json(12.5));
    EXPECT_FALSE(raw.businessTimes);
    EXPECT_TRUE(raw.periods.empty());
}

TEST(KeyValueMappingTest, ListsOfRecordsMapEachDictionaryInOrder) {
    const json list = json::parse(R"([{"id": "1"}, "skip", {"id": 2}, null])");
    // Only object elements become records, in their order; "skip" and null are dropped. A
    // top-level object is not a list, so it gives nothing.
    auto shops = objectArrayWithKeyValuesArray<Shop>(list);
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_EQ(shops[0].Mid, "1");
    EXPECT_EQ(shops[1].Mid, "2");
    auto shared = sharedObjectArrayWithKeyValuesArray<Shop>(list);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[1]->Mid, "2");
    EXPECT_TRUE(objectArrayWithKeyValuesArray<Shop>(json::object()).empty());
}

TEST(KeyValueMappingTest, RecordToDictionaryToRecord) {
    auto shop = objectWithKeyValues<Shop>(json::parse(R"({
        "id": "88", "description": "d", "stock": 3, "salesVolumeOfMonth": "12", "sendPrice": 20.5,
        "isLifeService": "1", "marketPrice": 9.9, "businessTimes": {"timeStart": "09:00"},
        "businessTimesArr": [{"x": 1}], "sharedPeriods": [{"timeOver": "c"}]
    })"));
    json dict;
    // Writes under the reply keys (id, description), not the field names, and leaves out empty
    // optionals such as outletId. stock is written as the text "3".
    keyValuesInto(shop, dict);
    EXPECT_EQ(dict["id"], "88");
    EXPECT_EQ(dict["description"], "d");
    EXPECT_EQ(dict["stock"], "3");
    EXPECT_FALSE(dict.contains("outletId"));
    EXPECT_FALSE(dict.contains("Mid"));
    // Reading the written dictionary back restores every field that was set, nested records and
    // lists included.
    auto again = objectWithKeyValues<Shop>(dict);
    EXPECT_EQ(again.Mid, "88");
    EXPECT_EQ(again.stock, "3");
    EXPECT_EQ(again.salesVolumeOfMonth, 12);
    EXPECT_EQ(again.sendPrice, 20.5);
    EXPECT_TRUE(again.isLifeService);
    EXPECT_EQ(again.marketPrice, 9.9);
    ASSERT_TRUE(again.businessTimes);
    EXPECT_EQ(again.businessTimes->timeStart, "09:00");
    // The nested timeOver was absent and stays absent, so empty optionals in nested records also
    // survive the round trip.
    EXPECT_EQ(again.businessTimes->timeOver, std::nullopt);
    EXPECT_EQ(again.businessTimesArr, json::parse(R"([{"x": 1}])"));
    ASSERT_EQ(again.sharedPeriods.size(), 1u);
    EXPECT_EQ(again.sharedPeriods[0]->timeOver, "c");
}

TEST(KeyValueMappingTest, SubclassInheritsAndRedeclares) {
    auto refund = objectWithKeyValues<RefundOrder>(
        json::parse(R"({"orderNo": 20240101, "auditState": "3", "refundState": "2"})"));
    // Inherited fields still map and convert: the number 20240101 becomes text.
    EXPECT_EQ(refund.orderNo, "20240101");
    EXPECT_EQ(refund.refundState, 2);
    // The redeclared field takes the key; the base's member is no longer filled from it.
    EXPECT_EQ(refund.auditStateNumber, 3);
    EXPECT_EQ(refund.auditState, std::nullopt);
}

struct Rules {
    std::vector<std::string> lines;
    static const KeyValueTable<Rules>& keyValueTable() {
        static const auto table = KeyValueTable<Rules>().field("lines", &Rules::lines);
        return table;
    }
};

TEST(KeyValueMappingTest, ListOfTextsKeepsTextsAndSkipsTheRest) {
    // Numbers become their text, other kinds are dropped, and a value that is not an array gives
    // an empty list.
    const std::pair<json, std::vector<std::string>> cases[] = {
        {json::array({"a", "b"}), {"a", "b"}},
        {json::array({"a", 2, 2.5, nullptr, json::object(), json::array(), "c"}), {"a", "2", "2.5", "c"}},
        {"a", {}},
        {nullptr, {}},
    };
    for (const auto& [value, expected] : cases) {
        const auto rules = objectWithKeyValues<Rules>({{"lines", value}});
        EXPECT_EQ(rules.lines, expected) << value;
        json written;
        keyValuesInto(rules, written);
        // Each expected list must also survive a write and a read back.
        EXPECT_EQ(objectWithKeyValues<Rules>(written).lines, expected) << written;
    }
}

}  // namespace

namespace {

/// `reply` with `count` more keys ("k0", "k1", …), enough to make the mapping look keys up instead of
/// walking.
json withManyOtherKeys(json reply, int count) {
    // The reply is taken by value, so the caller's object keeps its keys; each added key holds its
    // own index.
    for (int i = 0; i < count; ++i) {
        reply["k" + std::to_string(i)] = i;
    }
    return reply;
}

// A reply's members are walked once against the table's keys, or looked up when the reply is far larger:
// either way every field finds its key among neighbours that sort next to it.
TEST(KeyValueMappingTest, FieldsFindTheirKeysAmongAnyOtherKeys) {
    // Neighbour keys differ from real ones by a prefix, a suffix, a trailing space or case, so
    // only an exact match fills a field: "Stock" and "stock " do not fill stock. The empty key,
    // "~" and the non-ASCII key sit at or near the ends of the sorted key order.
    json near = json::parse(R"({"id": "88", "i": 1, "ie": 2, "stoc": "x", "stock": "7", "stock ": "y",
                                "stockX": "z", "Stock": "w", "status": "3", "statu": 9, "statuses": 8,
                                "score": 4.5, "scor": 1, "描述": "x", "~": 1, "": 2})");
    // Run twice: once with the short reply, and once with 200 extra keys, meant to make the
    // mapping look keys up. Both runs must fill the same fields.
    for (const json& reply : {near, withManyOtherKeys(near, 200)}) {
        auto shop = objectWithKeyValues<Shop>(reply);
        EXPECT_EQ(shop.Mid, "88");
        EXPECT_EQ(shop.stock, "7");
        EXPECT_EQ(shop.status, 3);
        EXPECT_EQ(shop.score, 4.5f);
        EXPECT_EQ(shop.desc, std::nullopt);
        EXPECT_EQ(shop.outletId, std::nullopt);
    }
}

// Two fields may read the same reply key (one of them renamed onto it): both are filled, whether the reply
// is walked or looked up, and the key after it in order is still found.
struct Goods {
    std::optional<std::string> Mid;
    long long id = 0;
    std::optional<std::string> idx;
    static const KeyValueTable<Goods>& keyValueTable() {
        // Mid is renamed onto "id", the key the id field reads, and "idx" sorts right after "id".
        // A walk that used "id" for one field must neither skip the second field nor skip "idx".
        static const auto table = KeyValueTable<Goods>()
                                      .field("Mid", &Goods::Mid)
                                      .field("id", &Goods::id)
                                      .field("idx", &Goods::idx)
                                      .replacedKeys({{"Mid", "id"}});
        return table;
    }
};

TEST(KeyValueMappingTest, FieldsSharingAReplyKeyAreAllFilled) {
    json near = json::parse(R"({"i": 0, "id": "42", "idx": "after"})");
    for (const json& reply : {near, withManyOtherKeys(near, 50)}) {
        auto goods = objectWithKeyValues<Goods>(reply);
        // The same "42" fills a string field and, converted, an integer field.
        EXPECT_EQ(goods.Mid, "42");
        EXPECT_EQ(goods.id, 42);
        EXPECT_EQ(goods.idx, "after");
    }
}

}  // namespace
