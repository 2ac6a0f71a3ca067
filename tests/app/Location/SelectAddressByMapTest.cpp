/*
 * Exercises the map picker that a new-address form opens. MapScript is primed with a user position
 * and with reverse-geocode and place-search results. The picker is opened from the form's place
 * row, and its map, city button, nearby list, search bar and city list are driven through
 * ScreenDriver. A picked row pops back to the form with passbackLocationModel filled from the
 * place and from the region of the latest reverse lookup. City lists come from the cities path on
 * the test server, so their replies are queued before the city button is tapped.
 */
#include "app/Location/SelectAddressByMap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Location/AddNewAddressCell1.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/SelectAddressByMapDelegate.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/LogCapture.h"
#include "platform/services/MapScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/app/Location/AddressScreenFixture.h"

namespace vomo::test {
namespace {

using platform::services::LocationCoordinate2D;
using platform::services::MapPoiInfo;
using platform::services::MapScript;
using platform::services::PoiResult;
using platform::services::ReverseGeoCodeResult;
using platform::ui::AlertView;
using platform::ui::ScreenDriver;

constexpr const char* kCitiesPath = "/dezi/panoinfo/appGetUpshopCitys.ihtml";
// The position the map is expected to centre on when it opens; SetUp gives it to MapScript.
constexpr LocationCoordinate2D kHere{20.03, 110.34};

// Builds a lookup in province 海南省 with the given city and district. addressDetail holds province,
// city, district, street 国贸路 and number, in that order. The places become the picker's nearby
// list.
ReverseGeoCodeResult lookup(const std::string& city, const std::string& district,
                            std::vector<MapPoiInfo> places = {}) {
    ReverseGeoCodeResult result;
    result.address = "海南省" + city + district + "国贸路1号";
    result.addressDetail = {"海南省", city, district, "国贸路", "1号"};
    result.poiList = std::move(places);
    return result;
}

class SelectAddressByMapTest : public AddressScreenFixture {
  protected:
    void SetUp() override {
        AddressScreenFixture::SetUp();
        // MapScript is reset after the base SetUp and again after TearDown, so a position or
        // result primed in one case does not reach another.
        MapScript::shared().reset();
        MapScript::shared().setUserPosition(kHere);
    }
    void TearDown() override {
        AddressScreenFixture::TearDown();
        MapScript::shared().reset();
    }

    /// The map picker opened from a new-address form, as the shopper opens it, after its first lookup.
    std::shared_ptr<SelectAddressByMap> openFromForm() {
        // The place button sits in the form's row 0 of section 0. Tapping it pushes the picker,
        // which is read back from the top of the stack; the result is null if anything else is on
        // top.
        form = push<AddNewAddressVC>("AddNewAddressVC");
        auto& placeRow = dynamic_cast<AddNewAddressCell1&>(*form->mTableView->cellForRowAtIndexPath({0, 0}));
        EXPECT_TRUE(ScreenDriver::tap(placeRow.addressBtn.get()));
        loop().runUntilIdle();
        map = std::dynamic_pointer_cast<SelectAddressByMap>(navigation->topViewController());
        return map;
    }
    std::string rowTitle(platform::ui::TableView& table, long row) {
        return table.cellForRowAtIndexPath({0, row})->textLabel().text();
    }
    std::string rowSubtitle(platform::ui::TableView& table, long row) {
        return table.cellForRowAtIndexPath({0, row})->detailTextLabel()->text();
    }
    // Queues a two-city list whose obj is JSON text, opens the city list, and taps the row titled
    // name. A name that is not listed taps nothing. The loop is then advanced and idled so the
    // choice has taken effect before the caller checks it.
    void chooseCity(const std::string& name) {
        server.replyOnce(
            kCitiesPath,
            Reply::text(
                jsonp(R"({"code":"0","msg":"","obj":"[{\"cityName\":\"海口市\",\"cityCode\":\"4601\"},)"
                      R"({\"cityName\":\"三亚市\",\"cityCode\":\"4602\"}]"})")));
        const auto before = server.requestCount();
        ASSERT_TRUE(ScreenDriver::tap(map->cityBtn.get()));
        // The tap must raise the count by one and the indicator must go before the city list is
        // read.
        ASSERT_TRUE(settled(*map->view(), before + 1));
        ASSERT_FALSE(map->citiesTableView->isHidden());
        for (long row = 0; row < map->citiesTableView->numberOfRowsInSection(0); ++row) {
            if (rowTitle(*map->citiesTableView, row) == name) {
                ASSERT_TRUE(ScreenDriver::tapRow(map->citiesTableView.get(), {0, row}));
            }
        }
        advance(0.1);
        loop().runUntilIdle();
    }

    std::shared_ptr<AddNewAddressVC> form;
    std::shared_ptr<SelectAddressByMap> map;
};

// The picker must open at zoom 16 centred on kHere with the pin image redPin_lift. The city button
// takes the lookup's city, and each nearby row shows the lookup's street as its subtitle rather
// than the place's own address.
TEST_F(SelectAddressByMapTest, OpensOnThePositionAndHandsBackAPlaceAroundTheCentre) {
    MapScript::shared().setReverseGeoCodeResult(
        lookup("海口市", "龙华区",
               {{"国贸大厦", "国贸路1号", "海口市", {20.031, 110.341}},
                {"金龙大厦", "金龙路8号", "海口市", {20.029, 110.338}}}));
    ASSERT_NE(openFromForm(), nullptr);
    EXPECT_EQ(map->baiduMapView->zoomLevel(), 16);
    EXPECT_EQ(map->baiduMapView->centerCoordinate(), kHere);
    ASSERT_NE(map->baiduMapCentenImgV, nullptr);
    EXPECT_EQ(map->baiduMapCentenImgV->image()->name(), "redPin_lift");
    EXPECT_EQ(map->cityBtn->currentTitle(), "海口市");
    ASSERT_EQ(map->mTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowTitle(*map->mTableView, 1), "金龙大厦");
    EXPECT_EQ(rowSubtitle(*map->mTableView, 1), "国贸路");
    EXPECT_EQ(map->mTableView->heightForRow({0, 0}), 55);

    // Dragging the map looks up its new centre; the pin stays where it is.
    const auto pin = map->baiduMapCentenImgV;
    const auto pinFrame = pin->frame();
    // Panning by (0, 80) moves the centre. The picker must reverse-geocode the new centre while
    // keeping the same pin view at the same frame.
    map->baiduMapView->panBy(0, 80);
    loop().runUntilIdle();
    EXPECT_EQ(map->geocodesearch->lastPoint(), map->baiduMapView->centerCoordinate());
    EXPECT_NE(map->baiduMapView->centerCoordinate(), kHere);
    EXPECT_EQ(map->baiduMapCentenImgV, pin);
    EXPECT_EQ(pin->frame(), pinFrame);

    // Picking the second nearby place returns to the form. Name and address come from the place,
    // addressName repeats the address, and province, city, district and streetName come from the
    // lookup. The form's addrDic holds the name and the latitude as text with six decimals, for
    // example 20.029 becomes "20.029000".
    ASSERT_TRUE(ScreenDriver::tapRow(map->mTableView.get(), {0, 1}));
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), form);
    const auto& picked = *form->passbackLocationModel;
    EXPECT_EQ(picked.name, "金龙大厦");
    EXPECT_EQ(picked.address, "金龙路8号");
    EXPECT_EQ(picked.addressName, "金龙路8号");
    EXPECT_EQ(picked.province, "海南省");
    EXPECT_EQ(picked.city, "海口市");
    EXPECT_EQ(picked.district, "龙华区");
    EXPECT_EQ(picked.streetName, "国贸路");
    EXPECT_DOUBLE_EQ(picked.latitude, 20.029);
    EXPECT_DOUBLE_EQ(picked.longitude, 110.338);
    EXPECT_EQ(form->addrDic["address"], "金龙大厦");
    EXPECT_EQ(form->addrDic["lat"], "20.029000");
}

// When the lookup's city is 省直辖县级行政单位, the district 澄迈县 becomes both the city button title and the
// city of a place search. Typing a keyword that ends in a newline starts a search asking for 50
// results per page.
TEST_F(SelectAddressByMapTest, ACountyLevelCitySearchesInItsDistrict) {
    MapScript::shared().setReverseGeoCodeResult(lookup("省直辖县级行政单位", "澄迈县"));
    ASSERT_NE(openFromForm(), nullptr);
    EXPECT_EQ(map->cityBtn->currentTitle(), "澄迈县");
    ASSERT_TRUE(ScreenDriver::typeInto(map->mSearchBar.get(), "老城\n"));
    ASSERT_TRUE(map->poisearch->lastOption().has_value());
    EXPECT_EQ(map->poisearch->lastOption()->city, "澄迈县");
    EXPECT_EQ(map->poisearch->lastOption()->keyword, "老城");
    EXPECT_EQ(map->poisearch->lastOption()->pageCapacity, 50);
}

// Choosing 三亚市 hides the city list and shows the map without moving it, and the nearby list keeps
// its single row. A search then uses the chosen city, clears the bar, and replaces the map and
// nearby list with the results.
TEST_F(SelectAddressByMapTest, SearchInAChosenCityHandsBackTheResultWithTheRegionOfItsPoint) {
    MapScript::shared().setReverseGeoCodeResult(
        lookup("海口市", "龙华区", {{"国贸大厦", "国贸路1号", "海口市", {20.031, 110.341}}}));
    ASSERT_NE(openFromForm(), nullptr);
    chooseCity("三亚市");
    EXPECT_EQ(map->selectedCity, "三亚市");
    EXPECT_EQ(map->cityBtn->currentTitle(), "三亚市");
    EXPECT_TRUE(map->citiesTableView->isHidden());
    EXPECT_FALSE(map->baiduMapView->isHidden());
    EXPECT_EQ(map->baiduMapView->centerCoordinate(), kHere) << "choosing a city does not move the map";
    EXPECT_EQ(map->mTableView->numberOfRowsInSection(0), 1);

    PoiResult found;
    found.poiInfoList = {{"亚龙湾酒店", "亚龙湾路1号", "三亚市", {18.23, 109.64}}};
    MapScript::shared().setPoiResult(found);
    ASSERT_TRUE(ScreenDriver::typeInto(map->mSearchBar.get(), "亚龙湾"));
    EXPECT_FALSE(map->bgClickBtn->isHidden()) << "the dimming cover shows while the bar is edited";
    // Typing alone did not search; pressSearch sends the search with the chosen city as its city.
    map->mSearchBar->pressSearch();
    loop().runUntilIdle();
    EXPECT_EQ(map->poisearch->lastOption()->city, "三亚市");
    EXPECT_EQ(map->mSearchBar->text(), "");
    EXPECT_FALSE(map->searchResultsTableView->isHidden());
    EXPECT_TRUE(map->baiduMapView->isHidden());
    EXPECT_TRUE(map->mTableView->isHidden());
    EXPECT_EQ(rowSubtitle(*map->searchResultsTableView, 0), "亚龙湾路1号");

    MapScript::shared().setReverseGeoCodeResult(lookup("三亚市", "吉阳区"));
    // Tapping a result reverse-geocodes its point before the loop runs again. The handed-back
    // model takes province, city and district from that second lookup. Name and addressName both
    // take the place name, unlike a nearby pick, and streetName stays empty.
    ASSERT_TRUE(ScreenDriver::tapRow(map->searchResultsTableView.get(), {0, 0}));
    EXPECT_EQ(map->geocodesearch->lastPoint(), (LocationCoordinate2D{18.23, 109.64}));
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), form);
    const auto& picked = *form->passbackLocationModel;
    EXPECT_EQ(picked.name, "亚龙湾酒店");
    EXPECT_EQ(picked.addressName, "亚龙湾酒店");
    EXPECT_EQ(picked.address, "亚龙湾路1号");
    EXPECT_EQ(picked.city, "三亚市");
    EXPECT_EQ(picked.province, "海南省");
    EXPECT_EQ(picked.district, "吉阳区");
    EXPECT_EQ(picked.streetName, std::nullopt);
    EXPECT_DOUBLE_EQ(picked.latitude, 18.23);
}

// A lookup reporting not found sets kErrorLocateFailed, titles the city button 定位错误 and offers
// 重新定位 in the error view. At that point the location service has been started once.
TEST_F(SelectAddressByMapTest, ALookupWithoutAnAddressOffersToLocateAgain) {
    MapScript::shared().setReverseGeoCodeResult(ReverseGeoCodeResult{},
                                                platform::services::kMapSearchResultNotFound);
    ASSERT_NE(openFromForm(), nullptr);
    EXPECT_EQ(map->errorStatus, SelectAddressByMap::kErrorLocateFailed);
    EXPECT_EQ(map->cityBtn->currentTitle(), "定位错误");
    EXPECT_EQ(map->errorLbl->text(), "定位错误，请检查网络设置或重新定位");
    EXPECT_EQ(map->locService->startCount(), 1);

    MapScript::shared().setReverseGeoCodeResult(
        lookup("海口市", "龙华区", {{"国贸大厦", "国贸路1号", "海口市", {20.031, 110.341}}}));
    // The retry starts the location service a second time and hides the error button before the
    // loop runs. The next lookup then fills the city button and the nearby list.
    ASSERT_TRUE(ScreenDriver::tapText("重新定位"));
    EXPECT_EQ(map->locService->startCount(), 2);
    EXPECT_TRUE(map->errorBtn->isHidden());
    loop().runUntilIdle();
    EXPECT_EQ(map->cityBtn->currentTitle(), "海口市");
    EXPECT_EQ(map->mTableView->numberOfRowsInSection(0), 1);
}

// A cities request failing with HTTP 500 raises an alert tagged kCitiesAlertTag and leaves the
// city list hidden; the alert's 重试 button sends the request again.
TEST_F(SelectAddressByMapTest, CitiesThatFailToLoadAreAskedForAgain) {
    MapScript::shared().setReverseGeoCodeResult(lookup("海口市", "龙华区"));
    ASSERT_NE(openFromForm(), nullptr);
    server.replyOnce(kCitiesPath, Reply::text("busy", 500));
    ASSERT_TRUE(ScreenDriver::tap(map->cityBtn.get()));
    ASSERT_TRUE(settled(*map->view(), 1));
    auto alert = AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "加载城市列表失败，请重试");
    EXPECT_EQ(alert->tag(), SelectAddressByMap::kCitiesAlertTag);
    EXPECT_TRUE(map->citiesTableView->isHidden());

    // An "obj" that is already a list is read as the list.
    server.replyOnce(kCitiesPath, Reply::text(jsonp(R"({"code":"0","obj":[{"cityName":"海口市"}]})")));
    ASSERT_TRUE(ScreenDriver::tapAlertButton("重试"));
    ASSERT_TRUE(settled(*map->view(), 2));
    EXPECT_FALSE(map->citiesTableView->isHidden());
    EXPECT_EQ(map->citiesTableView->headerTitle(0), "*切换城市搜索(目前服务只覆盖了以下城市)");
    EXPECT_EQ(map->citiesTableView->heightForHeader(0), 40);
    EXPECT_EQ(rowTitle(*map->citiesTableView, 0), "海口市");

    // A second tap on the city button closes the open list and shows the map again.
    ASSERT_TRUE(ScreenDriver::tap(map->cityBtn.get()));
    loop().runUntilIdle();
    EXPECT_TRUE(map->citiesTableView->isHidden());
    EXPECT_FALSE(map->baiduMapView->isHidden());
}

// Here the picker is built directly rather than from the form and is given no delegate; tapping a
// nearby place then leaves it on top of the stack.
TEST_F(SelectAddressByMapTest, WithoutADelegateATapLeavesTheScreenOpen) {
    MapScript::shared().setReverseGeoCodeResult(
        lookup("海口市", "龙华区", {{"国贸大厦", "国贸路1号", "海口市", {20.031, 110.341}}}));
    map = std::make_shared<SelectAddressByMap>();
    navigation->pushViewController(map, false);
    loop().runUntilIdle();
    ASSERT_EQ(map->mTableView->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(ScreenDriver::tapRow(map->mTableView.get(), {0, 0}));
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), map);
}

// With no user position the picker logs a location error, places no pin and makes no lookup on
// opening. A pan still reverse-geocodes the map centre and fills the city button.
TEST_F(SelectAddressByMapTest, WithoutAPositionNoPinIsPlacedButDraggingStillLooksUp) {
    platform::foundation::LogCapture log;
    MapScript::shared().setUserPosition(std::nullopt);
    MapScript::shared().setReverseGeoCodeResult(lookup("海口市", "龙华区"));
    ASSERT_NE(openFromForm(), nullptr);
    EXPECT_TRUE(log.contains("location error"));
    EXPECT_EQ(map->baiduMapCentenImgV, nullptr);
    EXPECT_FALSE(map->geocodesearch->lastPoint().has_value());
    map->baiduMapView->panBy(40, 0);
    loop().runUntilIdle();
    EXPECT_EQ(map->geocodesearch->lastPoint(), map->baiduMapView->centerCoordinate());
    EXPECT_EQ(map->cityBtn->currentTitle(), "海口市");
}

}  // namespace
}  // namespace vomo::test
