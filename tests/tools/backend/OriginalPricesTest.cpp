/*
 * Gathers the struck-through original price of every goods from many kinds of backend reply, then
 * checks that each goods shows one figure across all of them. The test passes each reply to read
 * with a label. walk searches the whole JSON for marketPrice or markerPrice. It files each price
 * under the entry's commoSkuNo and its two-decimal figure, and counts entries per label in
 * entries_. strikes asks whether a label saw a given goods. Goods detail pages are fetched only
 * after the listing replies, because their SKUs come from what those replies recorded.
 */
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

/// The struck-through prices the replies carry, by goods (SKU number), each figure with the replies that
/// carry it.
using StruckPrices = std::map<std::string, std::map<std::string, std::set<std::string>>>;

// Formats an amount to two decimals, whether the reply sends it as a JSON number or as a string,
// so 36, 36.0 and "36" all become "36.00" and compare as one figure.
std::string moneyText(const nlohmann::json& value) {
    const double amount = value.is_number() ? value.get<double>() : std::stod(value.get<std::string>());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    return buf;
}

class OriginalPricesTest : public BackendTest {
  protected:
    // These coordinates go to location-bound queries through near, and to the cart as lat and lng.
    static constexpr const char* kLatitude = "20.030000";
    static constexpr const char* kLongitude = "110.340000";

    /// Reads every goods entry of `reply` (anywhere in it) that carries an original price.
    void read(const std::string& kind, const nlohmann::json& reply) {
        ASSERT_EQ(reply["code"], "0") << kind << ": " << reply;
        walk(kind, reply["obj"]);
    }
    /// Whether a reply of `kind` struck an original price for `sku`.
    bool strikes(const std::string& kind, const std::string& sku) const {
        const auto goods = struck_.find(sku);
        if (goods == struck_.end())
            return false;
        for (const auto& [figure, replies] : goods->second) {
            for (const auto& reply : replies) {
                // A prefix test on the recorded labels, which read as the kind, a space, then the
                // price key: "shop goods" matches "shop goods marketPrice". The trailing space
                // keeps a kind from matching a longer label that only starts with it.
                if (reply.rfind(kind + " ", 0) == 0)
                    return true;
            }
        }
        return false;
    }

    nlohmann::json near(nlohmann::json extra) const {
        // update overwrites any latitude or longitude already in extra, so every query built with
        // near uses the test's location.
        extra.update({{"latitude", kLatitude}, {"longitude", kLongitude}});
        return extra;
    }

    // Keyed by goods number, then by formatted figure, then by the labels of the replies that
    // showed it; a goods with more than one figure fails the test.
    StruckPrices struck_;
    // Counts one entry for each price key found, per reply kind, and is used to prove that each
    // kind brought at least one.
    std::map<std::string, std::size_t> entries_;

  private:
    void walk(const std::string& kind, const nlohmann::json& node) {
        if (node.is_array()) {
            for (const auto& item : node)
                walk(kind, item);
            return;
        }
        if (!node.is_object())
            return;
        // Both spellings are read, so an entry that carries both records two labels and counts
        // twice.
        for (const char* key : {"marketPrice", "markerPrice"}) {
            if (!node.contains(key))
                continue;
            ASSERT_TRUE(node.contains("commoSkuNo"))
                << kind << ": an original price without its goods " << node;
            struck_[node["commoSkuNo"].get<std::string>()][moneyText(node[key])].insert(kind + " " + key);
            ++entries_[kind];
        }
        // Every member except the two price keys is walked, so goods nested at any depth in a
        // reply are found.
        for (const auto& [key, value] : node.items()) {
            if (key != "marketPrice" && key != "markerPrice")
                walk(kind, value);
        }
    }
};

TEST_F(OriginalPricesTest, EveryReplyStrikesOneOriginalPricePerGoods) {
    // At the seed's clock the morning flash sale runs (its goods sell at the sale's price), the afternoon
    // and evening ones are announced, and limited-purchase offers run: goods under every kind of offer and
    // under none.
    const auto city =
        getJsonp(page("dezi/panoinfo/searchOutlets",
                      near({{"cityName", appEscape("海口市")}, {"pageNo", "1"}, {"pageSize", "100"}})));
    // Every outlet from the city search is visited; an empty list would leave all the shop kinds
    // unread, hence the assert.
    std::vector<std::string> shops;
    for (const auto& shop : city["obj"])
        shops.push_back(shop["outletId"].get<std::string>());
    ASSERT_FALSE(shops.empty());
    for (const auto& shop : shops) {
        read("shop floors", getJsonp(page("deziMall/outlet/index/shopHomeFloor",
                                          {{"outletId", shop}, {"pageNo", "1"}, {"pageSize", "100"}})));
        read("shop goods", getJsonp(page("mall/panocommodity/searchShopProduct",
                                         {{"outletId", shop}, {"pageNo", "1"}, {"recsPerPage", "100"}})));
        read("shop promotions", getJsonp(page("deziMall/outlet/index/shopActivityProductList",
                                              {{"shopId", shop}, {"pageNo", "1"}, {"pageSize", "100"}})));
        read("shop limited goods", getJsonp(page("dezi/app/index_page/toPurchaseLimitOutletPage",
                                                 {{"shopId", shop}, {"pageNo", "1"}, {"pageSize", "100"}})));
    }
    read("nearby search", getJsonp(page("dezi/app/index_page/getBannerSearchData",
                                        near({{"keyword", ""}, {"pageNo", "1"}, {"pageSize", "100"}}))));
    read("nearby limited goods", getJsonp(page("dezi/app/index_page/toPurchaseLimitCommodityPage",
                                               near({{"pageNo", "1"}, {"pageSize", "100"}}))));
    for (const char* promotion : {"PR01", "PR02", "PR03"}) {
        read("promotion",
             getJsonp(page("dezi/app/index_page/toPreferentialPromotionPage",
                           near({{"promotionId", promotion}, {"pageNo", "1"}, {"pageSize", "100"}}))));
    }
    const auto collection = getJsonp(
        page("dezi/app/index_page/toCommodityCateSetPage", near({{"productCategoryCollectNo", "PC01"}})));
    for (const auto& category : collection["obj"]["categoryList"]) {
        read("collection", getJsonp(page("dezi/app/index_page/toCommodityCateSetPage",
                                         near({{"productCategoryCollectNo", "PC01"},
                                               {"currentCategoryNo", category["categoryNo"]}}))));
    }
    const auto flash = getJsonp(
        page("dezi/app/index_page/secKill", near({{"timeId", ""}, {"pageNo", "1"}, {"pageSize", "100"}})));
    // The seed has three sale slots; each is fetched by its timeId, and only sales that are not
    // empty are read.
    ASSERT_EQ(flash["obj"]["grabeTimes"].size(), 3u);
    for (const auto& slot : flash["obj"]["grabeTimes"]) {
        const auto sale =
            getJsonp(page("dezi/app/index_page/secKill",
                          near({{"timeId", slot["timeId"]}, {"pageNo", "1"}, {"pageSize", "100"}})));
        // The evening sale sells nothing near.
        if (!sale["obj"]["data"].empty())
            read("flash sale", sale);
    }
    ASSERT_TRUE(strikes("flash sale", "SKU100105")) << "椰子水 330ml*6 is on the running sale's list";

    // Every goods seen, on its own page.
    std::vector<std::string> seen;
    // The SKUs are copied out first, so the detail pages fetched are exactly those of the goods
    // the earlier replies showed, and not goods the detail replies add while they are being read.
    for (const auto& [sku, figures] : struck_)
        seen.push_back(sku);
    for (const auto& sku : seen)
        read("goods detail",
             getJsonp(page("panocommodity/detail/queryCommodityDetail", {{"commoSkuNo", sku}})));

    // The sample member's cart, the order it confirms and the orders and after-sales cases of the seed.
    login(kSampleMember);
    // The cart takes lat and lng, not the names that near sets.
    const auto cart = getJsonp(page("dezi/cart2/myAllcart", {{"lat", kLatitude}, {"lng", kLongitude}}));
    read("cart", cart);
    read("order confirmation", getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}})));
    const auto orders =
        getJsonp(page("dezi/order/trade/queryOrder", {{"orderState", ""}, {"page", "1"}, {"size", "100"}}));
    read("order list", orders);
    for (const auto& order : orders["obj"]["rows"])
        read("order detail",
             getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", order["orderNo"]}})));

    // A reply kind that brings no goods with an original price would prove nothing here.
    for (const char* kind : {"shop floors", "shop goods", "shop promotions", "shop limited goods",
                             "nearby search", "nearby limited goods", "promotion", "collection", "flash sale",
                             "goods detail", "cart", "order confirmation", "order list", "order detail"})
        EXPECT_GT(entries_[kind], 0u) << kind << " carries no original price";
    // A goods seen with one figure passes. Otherwise the failure lists each figure with the
    // replies that showed it, e.g. 36.00 in [cart marketPrice] and 38.00 in [goods detail
    // marketPrice].
    for (const auto& [sku, figures] : struck_) {
        if (figures.size() == 1)
            continue;
        std::string found;
        for (const auto& [figure, replies] : figures) {
            found += "\n  " + figure + " in";
            for (const auto& reply : replies)
                found += " [" + reply + "]";
        }
        ADD_FAILURE() << sku << " strikes " << figures.size() << " original prices:" << found;
    }
    // The earlier assert that a flash sale struck this goods means its entry is not empty, so
    // begin gives its lowest figure, here the only one expected.
    EXPECT_EQ(struck_["SKU100105"].begin()->first, "36.00") << "椰子水 330ml*6: its reference price";
}

}  // namespace
}  // namespace vomo::test
