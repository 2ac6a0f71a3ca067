/*
 * Walks one member through the mall app in a single session, from the home page through search,
 * shop pages, cart, checkout, payment and after-sales. Steps run in order, so later steps rely on
 * earlier ones: the cart must hold P100401 before checkout drafts order 501 from it. Every reply
 * must parse as a JSON object with a true result, and none may still carry the "{host}" marker.
 * Steps flagged as naming the shirt must also contain the full address of its picture on this
 * server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

using MallPicturesTest = BackendTest;

// C1004's only picture is stored as a whole address of this server ("http://{host}/ecos_img/..."): every
// reply that names the commodity's picture must name it on the server the app reached.
TEST_F(MallPicturesTest, NoMallReplyOfAWholeWalkLeavesTheHostMarker) {
    // Logs in as the sample member; later steps such as collecting, the cart and the order list
    // rely on that session.
    login(kSampleMember);
    // The search word goes through appEscape twice before it is put into the query string.
    const std::string shirt = appEscape(appEscape("衬衫"));
    // form is sent only when method is "POST". namesShirtPicture marks the replies whose body must
    // contain the full address of C1004's picture.
    struct Step {
        const char* method;
        std::string address;  // below "mall/" unless it starts with "index/"
        httplib::Params form;
        bool namesShirtPicture;
    };
    // The order is load-bearing. The two cart adds come before the cart view and delete; the draft
    // of 501 precedes every step naming 501. Cancelling 501 comes after its payment submission.
    const std::vector<Step> walk = {
        {"GET", "index/home.ihtml?jsonpCallback=0", {}, false},
        {"GET", "index/recommend.ihtml?jsonpCallback=0&pageNo=1&pageSize=10", {}, false},
        {"GET", "main/mobileGetTopCat.ihtml?jsonpCallback=0", {}, false},
        {"GET", "commodity/mobileSearchCommoByAttr.ihtml?jsonpCallback=0&oprtCatNo=CAT0101&page=1", {}, true},
        {"GET",
         "commodity/mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=" + shirt + "&page=1",
         {},
         true},
        {"GET",
         "commodity/mobileSearchCommoByOrder.ihtml?jsonpCallback=0&queryWord=" + shirt +
             "&prodSortField=price&page=1",
         {},
         true},
        {"GET", "commodity/mobileGetCommodityDetail.ihtml?jsonpCallback=0&prodNo=P100401", {}, true},
        {"GET", "commodity/mobileGetCommoRecommend.ihtml?jsonpCallback=0&productNo=P100501", {}, true},
        {"GET",
         "member/mobileAddCommodityCollect.ihtml?jsonpCallback=0&prodNo=P100401&commodityId=C1004",
         {},
         true},
        {"GET", "member/mobileMyCollect.ihtml?jsonpCallback=0&pageNo=1", {}, true},
        {"GET", "shop/api/shopHome.ihtml?jsonpCallback=0&shopId=MS02", {}, true},
        {"GET",
         "CommodityList/api/"
         "searchShopProduct.ihtml?jsonpCallback=0&shopId=MS02&keyWord=&catNo=&sortKey=price&"
         "pageNo=1&pageSize=10",
         {},
         true},
        {"GET",
         "ShopList/api/shopList.ihtml?jsonpCallback=0&provinceCode=460000&pageNo=1&pageSize=10",
         {},
         true},
        // The cart: the shirt stays in it when another line goes.
        {"GET", "cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100401&num=1&sellType=1", {}, true},
        {"GET", "cart/mobileAddProdToCart.ihtml?jsonpCallback=0&prodNo=P100201&num=1&sellType=1", {}, true},
        {"GET", "cart/mobileViewMyCart.ihtml?jsonpCallback=0&foodType=0", {}, true},
        {"GET",
         "cart/mobileUpdateCartProd.ihtml?jsonpCallback=0&checkProds=P100401&prodNo=P100401&num=2",
         {},
         true},
        {"GET", "cart/mobileDelCartProd.ihtml?jsonpCallback=0&prodNos=P100401&prodNo=P100201", {}, true},
        // Checkout of the cart's shirt as order 501, with every change answering the order's lines.
        {"GET", "order/trade/mobileToConfirmTrade.ihtml?jsonpCallback=0&prods=P100401", {}, true},
        {"GET", "order/trade/mobileConfirmOrderData.ihtml?jsonpCallback=0&orderNo=501", {}, true},
        {"GET",
         "order/trade/mobileViewSaveInvoice.ihtml?jsonpCallback=0&orderNo=501&invoiceType=1&"
         "invoiceTitleType=1&invoiceTitle=&detail=&useInvoice=0",
         {},
         true},
        {"GET", "order/trade/mobileSaveAddress.ihtml?jsonpCallback=0&addressNo=1&orderNo=501", {}, false},
        {"GET",
         "order/trade/mobileSaveOrderDelivery.ihtml?jsonpCallback=0&orderNo=501&realName=a&cellphone=1&"
         "deliveryId=1&deliveryTime=9:00-12:00&deliveryAddress=a&deliveryData=2026-12-14",
         {},
         true},
        {"GET", "order/trade/mobileViewSaveChannel.ihtml?jsonpCallback=0&orderNo=501&channelId=1", {}, false},
        {"GET", "order/trade/mobileUserCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501", {}, true},
        {"GET", "order/trade/mobileDelCoupons.ihtml?jsonpCallback=0&couponsNo=88&orderNo=501", {}, true},
        {"GET",
         "fullpreferentialMobile/selectActivity.ihtml?jsonpCallback=0&orderNo=501&activityNo=ACT01&"
         "districtNo=460106",
         {},
         true},
        {"GET", "fullpreferentialMobile/removeActivity.ihtml?jsonpCallback=0&orderNo=501", {}, true},
        {"GET", "order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=501&buyerMessage=", {}, false},
        // After the commit: payment, the lists and the detail.
        {"GET", "order/trade/mobileToPay.ihtml?jsonpCallback=0&orderNo=501", {}, true},
        {"GET", "mobpay/mobileSubmitPayV2.ihtml?jsonpCallback=0&orders=501&channelId=7", {}, false},
        {"GET", "myorder/mobileSearchtradorder.ihtml?jsonpCallback=0&pageNo=1&orderStatue=0", {}, true},
        {"GET", "myorder/mobileToOrderDetail.ihtml?jsonpCallback=0&orderNo=413", {}, true},
        {"GET", "express/mobileExpress.ihtml?jsonpCallback=0&orderNo=413", {}, false},
        {"GET", "myorder/mobileCompleteOrder.ihtml?jsonpCallback=0&orderNo=413", {}, false},
        {"POST",
         "exitGoods/mobileCommitApply.ihtml?jsonpCallback=0",
         {{"orderNo", "413"},
          {"prodNo", "P100401"},
          {"problemType", "1"},
          {"afterSaleType", "2"},
          {"hasInvoice", "0"},
          {"problemDescribe", "x"},
          {"prodPic", "goods/C1004-1.png"}},
         false},
        {"GET", "myorder/mobileCancelOrder.ihtml?jsonpCallback=0&orderNo=501&reson=x", {}, false},
        // Bought at once, a second shirt is a draft of its own.
        {"GET", "order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P100402&num=1", {}, true},
    };
    const std::string shirtPicture = server_->baseUrl() + "ecos_img/goods/C1004-1.png";
    for (const Step& step : walk) {
        // rfind at position 0 is a prefix test: "index/home.ihtml?..." is sent as written, while
        // "cart/..." becomes "mall/cart/...".
        const std::string address =
            step.address.rfind("index/", 0) == 0 ? step.address : "mall/" + step.address;
        const auto result = std::string(step.method) == "POST" ? post(address, step.form) : get(address);
        ASSERT_TRUE(result) << address;
        const std::string& body = result->body;
        // Guarantees the substr below has a two-byte head and a two-byte tail to drop; a body of 0
        // or 1 bytes would make the start position out of range.
        ASSERT_GE(body.size(), 4u) << address;
        // Parses without exceptions, so a malformed body surfaces at the is_object check with the
        // body printed.
        const json reply = json::parse(body.substr(2, body.size() - 4), nullptr, false);
        ASSERT_TRUE(reply.is_object()) << address << " " << body;
        // value with a default counts a reply that lacks "result" as false.
        EXPECT_EQ(reply.value("result", false), true) << address << " " << body;
        // This check runs on every step, whatever namesShirtPicture says, so no reply may leave
        // the marker unreplaced.
        EXPECT_EQ(body.find("{host}"), std::string::npos) << address << " " << body;
        if (step.namesShirtPicture) {
            EXPECT_NE(body.find(shirtPicture), std::string::npos) << address << " " << body;
        }
    }
}

}  // namespace
}  // namespace vomo::test
