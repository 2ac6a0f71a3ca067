/*
 * Checks that the backend's paged lists and cart quantities refuse numbers outside their range
 * with a 400 and a message naming the field, while still serving the in-range edges. Each case
 * pairs a NumberRoute, which says how a request is sent, with the number fields being varied. The
 * fixture's request turns that pair into a GET or a POST. send then unwraps the JSONP reply and
 * decides whether it is a refusal under the mall's or the local half's convention, and the two
 * expect helpers assert on the result. Every test runs with the sample member logged in by SetUp.
 */
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

/// A request of either half that carries numbers, and how it is sent.
struct NumberRoute {
    const char* path;
    // Kind picks the transport: Mall appends everything to a query string, Query builds the target
    // with page(), and Form POSTs to the path plus ".ihtml".
    enum Kind { Mall, Query, Form } kind;
    /// Its other fields: query pairs of a mall request ("&a=1&b=2"), else the data or form fields.
    std::string mallRest;
    // Merged under the number fields, so a number key also present here is replaced by the tested
    // value.
    json fields;
};

/// A paged list: its page key, its size key (none where the list's size is its own) and the size the
/// list takes at most (or always).
struct PagedRoute {
    NumberRoute route;
    const char* pageKey;
    const char* sizeKey;
    // Served as a size, and divided into the largest row count to find the last page that may be
    // asked for.
    std::int64_t size;
};

class RequestNumbersTest : public BackendTest {
  protected:
    // The base SetUp must run before login; every test then runs as the sample member.
    void SetUp() override {
        BackendTest::SetUp();
        login(kSampleMember);
    }

    // A failed send returns these defaults (status 0, not refused), so the caller's expectations
    // fail too instead of passing.
    struct Answer {
        int status = 0;
        json reply;
        /// The message of a refusal: the mall's "message", the local half's "msg".
        std::string message;
        bool refused = false;
    };

    /// Sends `route` with the number fields `numbers` (texts, or JSON numbers where the data allows).
    httplib::Result request(const NumberRoute& route, const json& numbers) {
        if (route.kind == NumberRoute::Mall) {
            // The callback name 0 is the "0(" prefix that send strips from the reply.
            std::string target = std::string(route.path) + "?jsonpCallback=0" + route.mallRest;
            for (const auto& [key, value] : numbers.items())
                target += "&" + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
            return get(target);
        }
        json fields = route.fields;
        // update overwrites matching keys, so the tested numbers win over the route's defaults.
        fields.update(numbers);
        if (route.kind == NumberRoute::Query)
            return get(page(route.path, fields));
        httplib::Params form;
        for (const auto& [key, value] : fields.items())
            form.emplace(key, value.get<std::string>());
        return post(std::string(route.path) + ".ihtml", form);
    }

    Answer send(const NumberRoute& route, const json& numbers) {
        const auto result = request(route, numbers);
        Answer answer;
        if (!result) {
            ADD_FAILURE() << route.path << ": no reply";
            return answer;
        }
        answer.status = result->status;
        const std::string& body = result->body;
        // The mall wraps its reply as "0(...);" and the local half as "0(...)".
        const std::size_t tail = route.kind == NumberRoute::Mall ? 2 : 1;  // ");" or ")"
        // The size guard keeps the substr length from going negative. For example,
        // "0({\"result\":false});" is 20 chars, and 20 - 2 - 2 leaves the 16-char object.
        if (body.rfind("0(", 0) != 0 || body.size() < 2 + tail) {
            ADD_FAILURE() << route.path << ": not JSONP: " << body;
            return answer;
        }
        // Parsing runs without exceptions. Bad JSON yields a discarded value, which is not an
        // object, so refused stays false and expectRefused fails.
        answer.reply = json::parse(body.substr(2, body.size() - 2 - tail), nullptr, false);
        if (route.kind == NumberRoute::Mall) {
            // The mall marks a refusal with result false, and the local half (below) with any code
            // other than "0".
            answer.refused = answer.reply.is_object() && answer.reply["result"] == false;
            if (answer.refused)
                answer.message = answer.reply.value("message", "");
        } else {
            answer.refused = answer.reply.is_object() && answer.reply["code"] != "0";
            if (answer.refused)
                answer.message = answer.reply.value("msg", "");
        }
        return answer;
    }

    void expectRefused(const NumberRoute& route, const json& numbers, const std::string& field) {
        const Answer answer = send(route, numbers);
        EXPECT_EQ(answer.status, 400) << route.path << " " << numbers.dump();
        EXPECT_TRUE(answer.refused) << route.path << " " << numbers.dump() << ": " << answer.reply;
        // The refusal text is a fixed prefix followed by the name of the offending field.
        EXPECT_EQ(answer.message, "参数超出范围: " + field) << route.path << " " << numbers.dump();
    }

    void expectServed(const NumberRoute& route, const json& numbers) {
        const Answer answer = send(route, numbers);
        EXPECT_EQ(answer.status, 200) << route.path << " " << numbers.dump();
        EXPECT_FALSE(answer.refused) << route.path << " " << numbers.dump() << ": " << answer.reply;
    }
};

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

const std::vector<PagedRoute>& pagedRoutes() {
    const json here = {{"latitude", "20.030100"}, {"longitude", "110.341200"}};
    // Adds the fixed coordinates to a route's own fields, overwriting any latitude or longitude it
    // already has.
    auto near = [&](json more) {
        more.update(here);
        return more;
    };
    // Built once, on the first call; here and near are only used while this initializer runs.
    static const std::vector<PagedRoute> routes = {
        // The mall half.
        {{"mall/commodity/mobileSearchCommodity.ihtml", NumberRoute::Mall, "&queryWord=x", {}},
         "page",
         nullptr,
         10},
        {{"mall/commodity/mobileSearchCommoByOrder.ihtml",
          NumberRoute::Mall,
          "&queryWord=x&prodSortField=price",
          {}},
         "page",
         nullptr,
         10},
        {{"mall/commodity/mobileSearchCommoByAttr.ihtml", NumberRoute::Mall, "&oprtCatNo=CAT0101", {}},
         "page",
         nullptr,
         10},
        // A page of no goods is refused, not served as pages of one.
        {{"index/recommend.ihtml", NumberRoute::Mall, "", {}}, "pageNo", "pageSize", 100},
        {{"mall/commodity/mobileGetComments.ihtml", NumberRoute::Mall, "&commoNo=C1001&state=0", {}},
         "pageNo",
         nullptr,
         10},
        {{"mall/member/mobileMyCollect.ihtml", NumberRoute::Mall, "", {}}, "pageNo", nullptr, 10},
        {{"mall/myCoupons/mobileQueryCoupones.ihtml", NumberRoute::Mall, "&menuIndex=1", {}},
         "pageNo",
         nullptr,
         10},
        {{"mall/myorder/mobileSearchtradorder.ihtml", NumberRoute::Mall, "&orderStatue=0", {}},
         "pageNo",
         nullptr,
         10},
        {{"mall/CommodityList/api/searchShopProduct.ihtml",
          NumberRoute::Mall,
          "&shopId=MS01&keyWord=&catNo=&sortKey=default",
          {}},
         "pageNo",
         "pageSize",
         100},
        {{"mall/ShopList/api/shopList.ihtml", NumberRoute::Mall, "&provinceCode=460000&provinceName=x", {}},
         "pageNo",
         "pageSize",
         100},
        // The local half.
        {{"dezi/order/trade/queryOrder", NumberRoute::Query, "", {{"orderState", ""}}}, "page", "size", 100},
        {{"dezi/order/refundprod/queryRejectedRecord", NumberRoute::Query, "", {{"operateType", ""}}},
         "page",
         "size",
         100},
        {{"panomall/coupon/searchCouponV2", NumberRoute::Query, "", {{"couponsState", "0"}}},
         "page",
         "size",
         100},
        {{"xn/record/getRecord", NumberRoute::Query, "", json::object()}, "pageNo", "pageSize", 100},
        {{"dezi/outlet/coupons/findCouponsByOutlet", NumberRoute::Form, "", here}, "pageNo", "pageSize", 100},
        {{"dezi/outlet/coupons/queryOutletByCouponsNo", NumberRoute::Form, "",
          near({{"couponsNo", "CP0010"}})},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/getIndexPagePromotionData", NumberRoute::Query, "", here},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/getBannerSearchData", NumberRoute::Query, "", near({{"keyword", "x"}})},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/toPreferentialPromotionPage", NumberRoute::Query, "",
          near({{"promotionId", "PR02"}})},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/toChannelOutletPage", NumberRoute::Query, "", near({{"channelId", "CH01"}})},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/secKill", NumberRoute::Query, "", here}, "pageNo", "pageSize", 100},
        {{"dezi/app/index_page/toPurchaseLimitCommodityPage", NumberRoute::Query, "", here},
         "pageNo",
         "pageSize",
         100},
        {{"dezi/app/index_page/toPurchaseLimitOutletPage", NumberRoute::Query, "", {{"shopId", "1001"}}},
         "pageNo",
         "pageSize",
         100},
        // The nearby shops take every shop of a city in one page.
        {{"dezi/panoinfo/searchOutlets", NumberRoute::Query, "",
          near({{"cityName", "%E6%B5%B7%E5%8F%A3%E5%B8%82"}})},
         "pageNo",
         "pageSize",
         1000},
        {{"deziMall/outlet/index/shopHomeFloor", NumberRoute::Query, "", {{"outletId", "1001"}}},
         "pageNo",
         "pageSize",
         100},
        {{"deziMall/outlet/index/shopActivityProductList", NumberRoute::Query, "", {{"shopId", "1001"}}},
         "pageNo",
         "pageSize",
         100},
        {{"mall/panocommodity/searchShopProduct", NumberRoute::Query, "", {{"outletId", "1001"}}},
         "pageNo",
         "recsPerPage",
         100},
    };
    return routes;
}

TEST_F(RequestNumbersTest, EveryPagedListRefusesPagesAndSizesOutOfRangeWithA400NamingTheField) {
    for (const PagedRoute& list : pagedRoutes()) {
        const auto numbers = [&](const std::string& pageNo, std::int64_t size) {
            json n = {{list.pageKey, pageNo}};
            if (list.sizeKey)
                n[list.sizeKey] = std::to_string(size);
            return n;
        };
        // The last page that begins within the largest list a table holds (2^63 - 1 rows).
        const std::int64_t lastPage = kLargest / list.size + 1;
        expectServed(list.route, numbers("1", list.size));
        expectServed(list.route, numbers(std::to_string(lastPage), list.size));
        // Zero and negative pages, the first page past the last, the signed 64-bit maximum, and a
        // 20-digit number that no signed 64-bit value holds.
        for (const std::string& pageNo :
             {std::string("0"), std::string("-1"), std::to_string(lastPage + 1),
              std::string("9223372036854775807"), std::string("99999999999999999999")})
            expectRefused(list.route, numbers(pageNo, list.size), list.pageKey);
        // Without a size key, only the page is varied; the size argument is built but never sent.
        if (!list.sizeKey)
            continue;
        expectServed(list.route, numbers("1", 1));
        // A size of 1 is served, while zero, negatives, one over the route's size and the 64-bit
        // maximum are refused.
        for (const std::int64_t size : {std::int64_t{0}, std::int64_t{-5}, list.size + 1, kLargest})
            expectRefused(list.route, numbers("1", size), list.sizeKey);
    }
}

TEST_F(RequestNumbersTest, QuantitiesBeyondWhatAStockCountHoldsAreRefusedWithA400NamingTheField) {
    const std::vector<NumberRoute> routes = {
        {"mall/cart/mobileAddProdToCart.ihtml", NumberRoute::Mall, "&prodNo=P100201&sellType=1", {}},
        {"mall/cart/mobileUpdateCartProd.ihtml", NumberRoute::Mall, "&checkProds=P100201&prodNo=P100201", {}},
        {"mall/order/trade/mobileBuyNow.ihtml", NumberRoute::Mall, "&prodNo=P100201", {}},
        {"dezi/cart2/addprotocart",
         NumberRoute::Query,
         "",
         {{"proNo", "P100101"}, {"picUrl", ""}, {"sellType", "1"}}},
        {"dezi/cart2/updatecartprodByNew",
         NumberRoute::Query,
         "",
         {{"checkprods", ""}, {"proNo", "P100101"}, {"outlet", "1001"}}},
    };
    // One past each end of the signed 32-bit range, both 64-bit ends, and a 20-digit number beyond
    // 64 bits, all sent as text.
    const std::vector<json> beyond = {"2147483648", "-2147483649", "9223372036854775807",
                                      "-9223372036854775808", "99999999999999999999"};
    for (const NumberRoute& route : routes) {
        for (const json& num : beyond)
            expectRefused(route, {{"num", num}}, "num");
        // Only query routes also get JSON numbers. The unsigned 64-bit maximum read as a signed
        // 64-bit value is -1, which must be refused, not taken as a quantity.
        if (route.kind == NumberRoute::Query) {
            // The data's own numbers: one past the signed range must not come back as -1.
            expectRefused(route, {{"num", std::numeric_limits<std::uint64_t>::max()}}, "num");
            expectRefused(route, {{"num", kLargest}}, "num");
        }
    }
}

}  // namespace
}  // namespace vomo::test
