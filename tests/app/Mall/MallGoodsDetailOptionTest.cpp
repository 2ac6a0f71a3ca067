/*
 * Checks how a goods detail reads the detail reply and how it builds and selects spec values.
 * makeSpecChoices turns the products' specs into one shared record per name and value, each
 * holding the set of product numbers that carry it. addSelected keeps at most one record per name
 * while some product matches all of the selected records; otherwise it starts again from the new
 * record alone. isSupport tells whether a value could join the current selection, and isSelect
 * whether that very record is selected. The helpers build colour-and-size products, look up
 * offered records and write the selection as name=value text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CGoodsOptionDetailModel.h"
#include "app/Mall/QKB2CGoodsOptionModel.h"

namespace vomo {
namespace {

using nlohmann::json;
using Value = std::shared_ptr<QKB2CGoodsSpecDetailModel>;

// Each product has two specs, colour first and size second, which fixes the order of the names the
// detail lists.
json product(const std::string& prodNo, const std::string& colour, const std::string& size) {
    return {{"prodNo", prodNo},
            {"spec",
             {{{"specName", "颜色"}, {"specValue", colour}}, {{"specName", "尺码"}, {"specValue", size}}}}};
}

/// P1 {红, S}, P2 {红, M}, P3 {蓝, M}, with the offered values built.
std::shared_ptr<QKB2CGoodsDetailModel> threeProducts() {
    auto detail = QKB2CGoodsDetailModel::initWithAttributes(
        {{"prodSpecInfo", {product("P1", "红", "S"), product("P2", "红", "M"), product("P3", "蓝", "M")}}});
    // The spec records are built only by this call, never by initWithAttributes.
    detail->makeSpecChoices();
    return detail;
}

Value offered(QKB2CGoodsDetailModel& detail, const std::string& name, const std::string& value) {
    // A missing record fails the check but is still returned, as null.
    Value found = detail.nameValueSpecDic[name][value];
    EXPECT_NE(found, nullptr) << name << " " << value;
    return found;
}

std::set<std::string> selectedValues(const QKB2CGoodsDetailModel& detail) {
    std::set<std::string> values;
    for (const auto& [name, value] : detail.selectedSpecDic)
        values.insert(name + "=" + value->specValue.text().value_or("?"));
    return values;
}

// Builds a record outside any detail, with its match set given by hand instead of by
// makeSpecChoices.
Value value(const std::string& name, const std::string& text, std::set<std::string> matchSet) {
    auto v = QKB2CGoodsSpecDetailModel::initWithAttributes({{"specName", name}, {"specValue", text}});
    v->matchSet = std::move(matchSet);
    return v;
}

TEST(MallGoodsDetailTest, ReadsTheDetailReply) {
    const json reply = {
        {"result", true},
        {"salesVolume", 326},
        {"shopInfo",
         {{"shopId", "MS01"},
          {"shopName", "椰风海韵旗舰店"},
          {"shopWebUrl", "http://s.test/MS01"},
          {"xnSettingId", "vm_1"}}},
        {"isFavorite", "1"},
        {"collectId", 88},
        {"commodityStateData", "1"},
        {"isFresh", "0"},
        {"prodPriceData", {{"sellPrice", 59}, {"marketPrice", 89}}},
        {"commodityData",
         {{"commoName", "椰子印花文化衫"},
          {"commoTitle", "纯棉透气"},
          {"marketPrice", "89.00"},
          {"commoPics", {"goods/1.png", "http://x.test/2.png"}},
          {"description", "<p>纯棉</p>"},
          {"commoNo", "C1001"}}},
        {"productData", {{"prodNo", "P100101"}}},
        {"prodQuantities", {{{"quantity", 20}}, {{"quantity", "12"}}}},
        {"prodSpecInfo", {product("P100101", "白色", "M"), {{"prodNo", "P100102"}}}},
    };
    // salesVolume becomes sellCount and prodPriceData's sellPrice becomes the current price.
    // commodityData fills the name, subtitle, price text, pictures, HTML and commodity number, and
    // productData's prodNo fills both goodsNo and prodNo. isFavorite "1" reads as true, and values
    // keep their JSON type, so "89.00" stays text.
    const auto detail = QKB2CGoodsDetailModel::initWithAttributes(reply);
    EXPECT_EQ(detail->sellCount.value(), 326);
    EXPECT_EQ(detail->shopInfo.value(), reply["shopInfo"]);
    EXPECT_EQ(detail->shopId.value(), "MS01");
    EXPECT_EQ(detail->shopName.value(), "椰风海韵旗舰店");
    EXPECT_EQ(detail->shopWebUrl.value(), "http://s.test/MS01");
    EXPECT_EQ(detail->xnSettingId.value(), "vm_1");
    EXPECT_TRUE(detail->isFavorite);
    EXPECT_EQ(detail->collectId.value(), 88);
    EXPECT_EQ(detail->commodityStateData.value(), "1");
    EXPECT_EQ(detail->isFresh.value(), "0");
    EXPECT_EQ(detail->currentPrice.value(), 59);
    EXPECT_EQ(detail->goodsName.value(), "椰子印花文化衫");
    EXPECT_EQ(detail->goodsSubTitle.value(), "纯棉透气");
    EXPECT_EQ(detail->originalPrice.value(), "89.00");
    EXPECT_EQ(detail->picsArray.value(), json({"goods/1.png", "http://x.test/2.png"}));
    EXPECT_EQ(detail->tuwenHtmlStr.value(), "<p>纯棉</p>");
    EXPECT_EQ(detail->commodityNo.value(), "C1001");
    EXPECT_EQ(detail->goodsNo.value(), "P100101");
    EXPECT_EQ(detail->prodNo.value(), "P100101");
    EXPECT_EQ(detail->quantity.value(), "12");  // the last entry's
    // The second product has no spec, so its record has an empty spec list; every matchSet stays
    // empty until makeSpecChoices runs.
    ASSERT_EQ(detail->prodSpecInfo.size(), 2u);
    EXPECT_EQ(detail->prodSpecInfo[0]->prodNo.value(), "P100101");
    ASSERT_EQ(detail->prodSpecInfo[0]->specs.size(), 2u);
    EXPECT_EQ(detail->prodSpecInfo[0]->specs[1]->specName.value(), "尺码");
    EXPECT_EQ(detail->prodSpecInfo[0]->specs[1]->specValue.value(), "M");
    EXPECT_TRUE(detail->prodSpecInfo[0]->specs[1]->matchSet.empty());
    EXPECT_TRUE(detail->prodSpecInfo[1]->specs.empty());
    // The screen's part is built on request only.
    EXPECT_TRUE(detail->specNameArray.empty());
    EXPECT_TRUE(detail->nameSpecArrayDic.empty());
    EXPECT_EQ(detail->specCellHeight, 0);
    EXPECT_FALSE(detail->selectedSpecString.has_value());
}

TEST(MallGoodsDetailTest, ADetailBuiltFromACartLineHasEveryDetailFieldEmpty) {
    const json line = {{"prodName", "椰子壳收纳碗"},
                       {"prodNo", "P100201"},
                       {"quantity", 3},
                       {"price", 29},
                       {"buyState", true},
                       {"prodQuantities", "not a list"},
                       {"prodSpecInfo", json::array({"not a product"})}};
    // A cart line carries no detail fields, so its detail model looks like one built from null:
    // every field absent, both flags false, the spec tables empty. The malformed prodQuantities is
    // ignored rather than causing a failure.
    const auto goods = QKB2CGoodsModel::initWithAttributes(line);
    for (const auto& detail : {goods->goodsDetailModel, QKB2CGoodsDetailModel::initWithAttributes(nullptr)}) {
        ASSERT_NE(detail, nullptr);
        for (const MallField* field : {&detail->sellCount,     &detail->shopInfo,
                                       &detail->shopId,        &detail->shopName,
                                       &detail->shopWebUrl,    &detail->xnSettingId,
                                       &detail->collectId,     &detail->commodityStateData,
                                       &detail->isFresh,       &detail->currentPrice,
                                       &detail->goodsName,     &detail->goodsSubTitle,
                                       &detail->originalPrice, &detail->picsArray,
                                       &detail->tuwenHtmlStr,  &detail->commodityNo,
                                       &detail->goodsNo,       &detail->prodNo,
                                       &detail->quantity,      &detail->price}) {
            EXPECT_FALSE(field->isPresent()) << field->description();
        }
        EXPECT_FALSE(detail->isFavorite);
        EXPECT_FALSE(detail->isSelected);
        EXPECT_TRUE(detail->specNameArray.empty());
        EXPECT_TRUE(detail->nameValueSpecDic.empty());
        EXPECT_TRUE(detail->nameSpecArrayDic.empty());
        EXPECT_TRUE(detail->selectedSpecDic.empty());
        // A detail built this way has no nested detail of its own.
        EXPECT_EQ(detail->goodsDetailModel, nullptr);
    }
    // A product element that is no product still gives a record, with nothing in it.
    ASSERT_EQ(goods->goodsDetailModel->prodSpecInfo.size(), 1u);
    EXPECT_FALSE(goods->goodsDetailModel->prodSpecInfo[0]->prodNo.isPresent());
    EXPECT_TRUE(goods->goodsDetailModel->prodSpecInfo[0]->specs.empty());
}

TEST(MallGoodsDetailTest, OffersOneRecordPerNameAndValueWithTheProductsThatCarryIt) {
    auto detail = QKB2CGoodsDetailModel::initWithAttributes(
        {{"prodSpecInfo",
          {product("P1", "红", "S"),
           product("P2", "红", "M"),
           product("P3", "蓝", "M"),
           // A value without a name or a value is offered nowhere; a product without a number matches
           // nothing.
           {{"prodNo", "P4"}, {"spec", {{{"specValue", "无名"}}, {{"specName", "材质"}}}}},
           {{"spec", {{{"specName", "颜色"}, {"specValue", "绿"}}}}},
           {{"prodNo", 5}, {"spec", {{{"specName", "颜色"}, {"specValue", "蓝"}}}}}}}});
    detail->makeSpecChoices();
    // Specs lacking a name or a value add nothing, so there are two names, listed in the order
    // first met; the third colour value comes from the product without a number.
    EXPECT_EQ(detail->specNameArray, (std::vector<std::string>{"颜色", "尺码"}));
    std::vector<std::string> colours;
    for (const Value& v : detail->nameSpecArrayDic["颜色"])
        colours.push_back(*v.get()->specValue.text());
    EXPECT_EQ(colours, (std::vector<std::string>{"红", "蓝", "绿"}));
    EXPECT_EQ(detail->nameSpecArrayDic["尺码"].size(), 2u);
    // Match sets hold product numbers as text, so the numeric prodNo 5 appears as "5"; the product
    // without a number adds its value with an empty set.
    EXPECT_EQ(offered(*detail, "颜色", "红")->matchSet, (std::set<std::string>{"P1", "P2"}));
    EXPECT_EQ(offered(*detail, "颜色", "蓝")->matchSet, (std::set<std::string>{"P3", "5"}));
    EXPECT_TRUE(offered(*detail, "颜色", "绿")->matchSet.empty());
    EXPECT_EQ(offered(*detail, "尺码", "M")->matchSet, (std::set<std::string>{"P2", "P3"}));
    // The array and the dictionary hold the same record object, not equal copies.
    EXPECT_EQ(offered(*detail, "颜色", "红"), detail->nameSpecArrayDic["颜色"][0]);

    // Building again makes new records; a selection of the old ones is dropped.
    const Value red = offered(*detail, "颜色", "红");
    detail->addSelected(red);
    detail->makeSpecChoices();
    EXPECT_TRUE(detail->selectedSpecDic.empty());
    EXPECT_NE(offered(*detail, "颜色", "红"), red);
    EXPECT_EQ(detail->specNameArray.size(), 2u);
    EXPECT_EQ(offered(*detail, "颜色", "红")->matchSet, (std::set<std::string>{"P1", "P2"}));
}

TEST(GoodsSpecSelectionTest, SelectedValuesStayTogetherWhileAProductMatchesThemAll) {
    auto detail = threeProducts();
    const Value red = offered(*detail, "颜色", "红");
    const Value blue = offered(*detail, "颜色", "蓝");
    const Value small = offered(*detail, "尺码", "S");
    const Value medium = offered(*detail, "尺码", "M");
    // Asked again after each pick, since the answer depends on the selection at that moment.
    const auto supported = [&detail](const Value& v) { return v->isSupport(detail->selectedSpecDic); };

    // Nothing selected supports every value.
    for (const Value& v : {red, blue, small, medium})
        EXPECT_TRUE(supported(v));

    detail->addSelected(red);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=红"}));
    EXPECT_TRUE(supported(small));
    EXPECT_TRUE(supported(medium));
    EXPECT_TRUE(supported(blue));  // a value is never ruled out by its own name's choice

    // Red's set {P1,P2} and small's {P1} share P1, so both stay selected.
    detail->addSelected(small);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=红", "尺码=S"}));
    EXPECT_TRUE(red->isSelect(detail->selectedSpecDic));
    EXPECT_TRUE(small->isSelect(detail->selectedSpecDic));
    EXPECT_FALSE(medium->isSelect(detail->selectedSpecDic));
    // Blue is not made with size S.
    EXPECT_FALSE(supported(blue));

    // Blue with S matches no product: blue stays alone.
    detail->addSelected(blue);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=蓝"}));
    // With blue {P3} alone, small {P1} shares no product with it, while medium {P2,P3} overlaps
    // and red, under blue's own name, is not judged against blue.
    EXPECT_FALSE(supported(small));
    EXPECT_TRUE(supported(medium));
    EXPECT_TRUE(supported(red));

    // Medium goes with blue; red then replaces blue under its name, and red with M is P2.
    detail->addSelected(medium);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=蓝", "尺码=M"}));
    // Red takes blue's place under the colour name; {P1,P2} and {P2,P3} share P2, so medium stays
    // selected.
    detail->addSelected(red);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=红", "尺码=M"}));
    EXPECT_FALSE(blue->isSelect(detail->selectedSpecDic));

    // The records' own sets are untouched by the intersections.
    EXPECT_EQ(red->matchSet, (std::set<std::string>{"P1", "P2"}));
    EXPECT_EQ(medium->matchSet, (std::set<std::string>{"P2", "P3"}));
}

TEST(GoodsSpecSelectionTest, IsSelectIsTheSameObjectNotAnEqualOne) {
    auto detail = threeProducts();
    const Value red = offered(*detail, "颜色", "红");
    detail->addSelected(red);
    // twin has the same name, value and match set as red but is a different object, so it counts
    // as unselected.
    const Value twin = value("颜色", "红", red->matchSet);
    EXPECT_TRUE(red->isSelect(detail->selectedSpecDic));
    EXPECT_FALSE(twin->isSelect(detail->selectedSpecDic));
    EXPECT_FALSE(twin->isSelect({}));
}

TEST(GoodsSpecSelectionTest, WithEmptySetsEachPickStandsAlone) {
    QKB2CGoodsDetailModel detail;
    const Value red = value("颜色", "红", {});
    const Value blue = value("颜色", "蓝", {});
    const Value small = value("尺码", "S", {});
    // Empty sets share no product, so each pick, even under another name, replaces the whole
    // selection; the sequence ends on small, picked twice.
    for (const Value& v : {red, small, blue, small}) {
        detail.addSelected(v);
        ASSERT_EQ(detail.selectedSpecDic.size(), 1u);
        EXPECT_EQ(detail.selectedSpecDic.begin()->second, v);
    }
    // Picking again the record the selection holds, straight from the selection, keeps it.
    detail.addSelected(detail.selectedSpecDic.begin()->second);
    ASSERT_EQ(detail.selectedSpecDic.size(), 1u);
    EXPECT_EQ(detail.selectedSpecDic.begin()->second, small);
    // Only small is selected: values of another name are unsupported, those of its own name are not.
    EXPECT_FALSE(red->isSupport(detail.selectedSpecDic));
    EXPECT_FALSE(blue->isSupport(detail.selectedSpecDic));
    EXPECT_TRUE(value("尺码", "M", {})->isSupport(detail.selectedSpecDic));
}

TEST(GoodsSpecSelectionTest, AValueWithoutANameLeavesTheSelectionAsItWas) {
    auto detail = threeProducts();
    const Value red = offered(*detail, "颜色", "红");
    detail->addSelected(red);
    // A record without a name, and a null one, are both ignored by addSelected.
    auto nameless = QKB2CGoodsSpecDetailModel::initWithAttributes({{"specValue", "红"}});
    nameless->matchSet = {"P3"};
    detail->addSelected(nameless);
    detail->addSelected(nullptr);
    EXPECT_EQ(selectedValues(*detail), (std::set<std::string>{"颜色=红"}));
    // Asked about, it is judged against every selected value: it shares no product with red.
    EXPECT_FALSE(nameless->isSupport(detail->selectedSpecDic));
    EXPECT_FALSE(nameless->isSelect(detail->selectedSpecDic));
}

}  // namespace
}  // namespace vomo
