/*
 * Checks how the mall order records read reply dictionaries: coupons, promotions, pay types,
 * logistics steps, address-book entries, area and consignee records, and whole orders. Each model
 * is built by initWithAttributes from a json object and exposes optional fields read through
 * isPresent() and value(), which keep the json type of the input. Address, area and consignee
 * records round-trip through KeyedArchiver and KeyedUnarchiver, and an address copy is compared
 * against the archived one to show which fields each path keeps. An order nests an address, an
 * invoice, two line lists and a promotion, with some order-level values overriding fields of its
 * lines and address.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CActivityModel.h"
#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CAddrModel.h"
#include "app/Mall/QKB2CConsignerInfoModel.h"
#include "app/Mall/QKB2CCouponModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CLogisticsDetailModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Mall/QKB2CPayTypeModel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/LogCapture.h"

namespace vomo {
namespace {

using nlohmann::json;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

class MallOrderRecordsTest : public ::testing::Test {
  protected:
    // Sets the image base before each test and removes it after, so prefixed picture paths are
    // checked against a known base and the variable does not reach other tests.
    void SetUp() override { setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1); }
    void TearDown() override { unsetenv("VOMO_MALL_IMAGE_BASE_URL"); }
};

TEST_F(MallOrderRecordsTest, ACouponReadsItsKeyTableAndOnlyLogsCouponName) {
    platform::foundation::LogCapture log;
    // The input holds more keys than the coupon reads, so the expectations show both the renamed
    // keys and the ignored ones.
    const auto coupon = QKB2CCouponModel::initWithAttributes({{"couponName", "旧名字"},
                                                              {"faceValue", 10},
                                                              {"couponsNo", "CP88"},
                                                              {"couponsType", "1"},
                                                              {"couponsState", 0},
                                                              {"obtainState", "1"},
                                                              {"startTime", "2026-12-01"},
                                                              {"endTime", "2026-12-31"},
                                                              {"delState", 0},
                                                              {"feeTotal", "99.00"},
                                                              {"priceTotal", 89},
                                                              {"couponsFee", 10},
                                                              {"lowestConsume", 50},
                                                              {"totalDiscountFee", 12.5},
                                                              {"scoreTotal", 3},
                                                              {"deliveryFeeTotal", 8}});
    // "couponName" is only written to the log and never stored, so the title stays absent; the
    // title is read from "couponsName" instead.
    EXPECT_FALSE(coupon.couponTitle.isPresent());
    EXPECT_TRUE(log.contains("CouponModel->initWithAttributes->couponName :旧名字"));
    EXPECT_EQ(coupon.faceValue.value(), 10);
    // Renamed keys: couponsNo fills couponNum and couponsFee fills couponFee; faceValue stays
    // numeric while feeTotal stays the string "99.00".
    EXPECT_EQ(coupon.couponNum.value(), "CP88");
    EXPECT_EQ(coupon.couponsState.value(), 0);
    EXPECT_EQ(coupon.startTime.value(), "2026-12-01");
    EXPECT_EQ(coupon.endTime.value(), "2026-12-31");
    EXPECT_EQ(coupon.feeTotal.value(), "99.00");
    EXPECT_EQ(coupon.priceTotal.value(), 89);
    EXPECT_EQ(coupon.couponFee.value(), 10);
    EXPECT_EQ(coupon.lowestConsume.value(), 50);
    EXPECT_EQ(coupon.totalDiscountFee.value(), 12.5);
    EXPECT_EQ(coupon.scoreTotal.value(), 3);
    // deliveryFeeTotal is in the input but the coupon does not read it.
    EXPECT_FALSE(coupon.deliveryFeeTotal.isPresent());

    EXPECT_EQ(QKB2CCouponModel::initWithAttributes({{"couponsName", "满50减10"}}).couponTitle.value(),
              "满50减10");
}

// A relative picture gains the image base, http and https addresses are kept, and a missing picUrl
// leaves a null value.
TEST_F(MallOrderRecordsTest, APromotionPictureGetsTheBaseUnlessItIsAWholeAddress) {
    struct Case {
        json picUrl;
        json expected;
    };
    const std::vector<Case> cases = {
        {"act/1.png", "http://img.test/ecos_img/act/1.png"},
        {"http://cdn.test/act/1.png", "http://cdn.test/act/1.png"},
        {"https://cdn.test/act/1.png", "https://cdn.test/act/1.png"},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        json attributes = {
            {"activityNo", "A1"}, {"clearable", true}, {"remark", "x"}, {"createUser", "admin"}};
        // The null case leaves the key out entirely rather than storing null.
        if (!c.picUrl.is_null())
            attributes["picUrl"] = c.picUrl;
        const auto activity = QKB2CActivityModel::initWithAttributes(attributes);
        EXPECT_EQ(activity.picUrl.value(), c.expected) << c.picUrl;
        // clearable, remark and createUser are supplied but not read: clearable stays false and
        // the other two stay absent.
        EXPECT_FALSE(activity.clearable);
        EXPECT_FALSE(activity.remark.isPresent());
        EXPECT_FALSE(activity.createUser.isPresent());
    }
}

TEST_F(MallOrderRecordsTest, APayTypeReadsTheAddressKeysAndALogisticsStepHasNoDetailList) {
    // The pay type fills payType from "address" and consignerType from "addressNo"; its own
    // "payType" key, "9", is ignored.
    const auto payType =
        QKB2CPayTypeModel::initWithAttributes({{"address", "1"}, {"addressNo", "2"}, {"payType", "9"}});
    EXPECT_EQ(payType.payType.value(), "1");
    EXPECT_EQ(payType.consignerType.value(), "2");

    // expressDetailVoList is supplied but not read, so the step has no detail list.
    const auto step =
        QKB2CLogisticsDetailModel::initWithAttributes({{"expressContext", "已签收"},
                                                       {"expressFtime", "2026-12-12 10:00"},
                                                       {"expressDetailVoList", json::array({1})}});
    EXPECT_EQ(step.expressContext.value(), "已签收");
    EXPECT_EQ(step.expressFtime.value(), "2026-12-12 10:00");
    EXPECT_FALSE(step.expressDetailVoList.has_value());
}

/// An address-book entry with every key the record reads.
json fullAddress() {
    return {{"address", "世纪大道1号"},
            {"addressNo", "A9"},
            {"cellphone", "13800138000"},
            {"city", "310100"},
            {"cityName", "上海"},
            {"district", "310115"},
            {"districtName", "浦东"},
            {"email", "a@b.cn"},
            {"memberNo", "M00000001"},
            {"province", "310000"},
            {"provinceName", "上海"},
            {"realName", "张三"},
            {"telephone", ""},
            {"zipcode", 200120},
            {"isdefault", 1},
            {"deliveryFeeTotal", "8"},
            {"feeTotal", "108"},
            {"superDate", "1"},
            {"deliveryTime", "9:00"},
            {"sellerNames", "椰风"},
            {"superSellerNo", "S0"},
            {"id", "77"},
            {"sellerNo", "MS01"},
            {"createDate", "2026-12-01"},
            {"takeAddress", "门店自提"},
            {"disableNo", "0"},
            {"totalDiscountFee", 5}};
}

TEST_F(MallOrderRecordsTest, AnAddressArchivesSeventeenFieldsAndCopiesFourteen) {
    // isdefault fills isDefault, superDate fills logisticsType and id fills addrID, keeping the
    // input's json types.
    QKB2CAddrListModel address = QKB2CAddrListModel::initWithAttributes(fullAddress());
    EXPECT_EQ(address.isDefault.value(), 1);
    EXPECT_EQ(address.logisticsType.value(), "1");
    EXPECT_EQ(address.addrID.value(), "77");
    EXPECT_EQ(address.totalDiscountFee.value(), 5);
    // These fields are set after parsing so the test can show that both the archive and the copy
    // drop them as well.
    address.deliveryDate = MallField(json("2026-12-14"));
    address.deliveryAddress = MallField(json("世纪大道1号"));
    address.isSelected = true;

    // The archive round trip keeps fourteen address fields plus deliveryFeeTotal, feeTotal and
    // deliveryTime, seventeen in all.
    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CAddrListModel>(
        KeyedArchiver::archivedDataWithRootObject(address));
    ASSERT_NE(back, nullptr);
    const QKB2CAddrListModel copied = address.copy();
    EXPECT_EQ(back->address, address.address);
    EXPECT_EQ(back->addressNo, address.addressNo);
    EXPECT_EQ(back->cellphone, address.cellphone);
    EXPECT_EQ(back->city, address.city);
    EXPECT_EQ(back->cityName, address.cityName);
    EXPECT_EQ(back->district, address.district);
    EXPECT_EQ(back->districtName, address.districtName);
    EXPECT_EQ(back->email, address.email);
    EXPECT_EQ(back->memberNo, address.memberNo);
    EXPECT_EQ(back->province, address.province);
    EXPECT_EQ(back->provinceName, address.provinceName);
    EXPECT_EQ(back->realName, address.realName);
    EXPECT_EQ(back->telephone, address.telephone);
    EXPECT_EQ(back->zipcode, address.zipcode);
    EXPECT_EQ(back->deliveryFeeTotal.value(), "8");
    EXPECT_EQ(back->feeTotal.value(), "108");
    EXPECT_EQ(back->deliveryTime.value(), "9:00");
    // Both the unarchived record and the copy drop every field listed here and reset isSelected to
    // false.
    for (const QKB2CAddrListModel* empty : std::vector<const QKB2CAddrListModel*>{back.get(), &copied}) {
        EXPECT_FALSE(empty->isDefault.isPresent());
        EXPECT_FALSE(empty->logisticsType.isPresent());
        EXPECT_FALSE(empty->addrID.isPresent());
        EXPECT_FALSE(empty->deliveryDate.isPresent());
        EXPECT_FALSE(empty->deliveryAddress.isPresent());
        EXPECT_FALSE(empty->sellerNo.isPresent());
        EXPECT_FALSE(empty->totalDiscountFee.isPresent());
        EXPECT_FALSE(empty->isSelected);
    }
    // The copy keeps the fourteen address fields, with zipcode still the number 200120, but not
    // the three fee and time fields the archive keeps.
    EXPECT_EQ(copied.zipcode.value(), 200120);
    EXPECT_EQ(copied.realName, address.realName);
    EXPECT_EQ(copied.memberNo, address.memberNo);
    EXPECT_FALSE(copied.deliveryFeeTotal.isPresent());
    EXPECT_FALSE(copied.feeTotal.isPresent());
    EXPECT_FALSE(copied.deliveryTime.isPresent());
}

TEST_F(MallOrderRecordsTest, AreaAndConsigneeRecordsArchiveUnderTheirOwnKeys) {
    // The area record reads "name" into addrName and "tNo" into serialNum; the second argument is
    // passed as 1.
    const auto area = QKB2CAddrModel::initWithAttributes({{"name", "上海"}, {"tNo", "310000"}}, 1);
    const std::string data = KeyedArchiver::archivedDataWithRootObject(area);
    // The archived data stores the two fields under the keys "AddrName" and "SerialNum".
    EXPECT_NE(data.find("\"AddrName\""), std::string::npos);
    EXPECT_NE(data.find("\"SerialNum\""), std::string::npos);
    const auto areaBack = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CAddrModel>(data);
    ASSERT_NE(areaBack, nullptr);
    EXPECT_EQ(areaBack->addrName.value(), "上海");
    EXPECT_EQ(areaBack->serialNum.value(), "310000");
    // Unarchiving the area's data as an address-list class yields nullptr, so the unarchiver
    // checks the stored class.
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CAddrListModel>(data), nullptr);

    const auto consigner = QKB2CConsignerInfoModel::initWithAttributes(
        {{"receiPerName", "张三"}, {"receiPerNo", 13800138000LL}, {"receiPerAddr", "世纪大道1号"}});
    const auto consignerBack = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CConsignerInfoModel>(
        KeyedArchiver::archivedDataWithRootObject(consigner));
    ASSERT_NE(consignerBack, nullptr);
    EXPECT_EQ(consignerBack->receiPerName.value(), "张三");
    EXPECT_EQ(consignerBack->receiPerNo.value(), 13800138000LL);
    EXPECT_EQ(consignerBack->receiPerAddr.value(), "世纪大道1号");
}

/// An order as the order list sends it, with both line lists, its address, invoice and promotion.
json fullOrder() {
    // orderItems and productList share product keys, but the first product-list line also carries
    // its own seller, fee and count values that the order overrides.
    return json::parse(R"({
        "orderNo": "501", "createTime": "2026-12-13 10:00", "feeTotal": 126, "orderStateName": "待付款",
        "paymentType": "1", "priceTotal": 118, "deliveryFeeTotal": 8, "disccountAmount": 0, "productNum": 3,
        "couponsFee": "0", "sellerName": "椰风海韵旗舰店", "sellerNo": "MS01", "shopName": "椰风海韵",
        "buyerMessage": "请尽快发货", "deliveryType": "1", "deliveryAddress": "世纪大道1号",
        "aftersalStateName": "无", "xnSettingId": "vm_2001_1", "shopId": "MS01",
        "orderAddress": {"address": "世纪大道1号", "addressNo": "A9", "cellphone": "13800138000",
            "province": "310000", "provinceName": "上海", "city": "310100", "cityName": "上海",
            "district": "310115", "districtName": "浦东", "realName": "张三", "telephone": "",
            "zipcode": "200120", "deliveryTime": "9:00-12:00", "deliveryData": "2026-12-14",
            "email": "a@b.cn", "superDate": "2"},
        "orderInvoice": {"orderNo": "501", "useInvoice": "1", "invoiceType": "1", "invoiceTitleType": "2",
            "invoiceTitle": "ACME Ltd", "detail": "办公用品"},
        "orderItems": [
            {"prodNo": "P100101", "specText": "白色 M", "prodName": "椰子印花文化衫", "quantity": 2,
             "price": 59, "prodPic": "goods/P100101.png", "weight": 0.3, "aftersaleState": "0",
             "aftersaleStateName": "无售后"},
            {"prodNo": "P100201", "prodName": "椰子壳收纳碗", "prodPic": "http://cdn.test/P100201.png"}],
        "productList": [
            {"prodNo": "P100101", "specText": "白色 M", "prodName": "椰子印花文化衫", "quantity": 2,
             "price": 59, "prodPic": "goods/P100101.png", "weight": 0.3, "sellerNo": "OTHER",
             "deliveryFeeTotal": 99, "productNum": 99, "feeTotal": 99, "aftersaleState": "1"},
            {"prodNo": "P100201", "prodName": "椰子壳收纳碗", "prodPic": "http://cdn.test/P100201.png"},
            {"prodNo": "P100301", "prodName": "椰子沙滩拖鞋", "prodPic": "https://cdn.test/P100301.png"}],
        "activitySupperOrderVo": {"activityNo": "ACT1", "activityName": "满100减10", "privilegePrice": 10,
            "picUrl": "act/1.png"}
    })");
}

TEST_F(MallOrderRecordsTest, AnOrderReadsItsFieldsAddressInvoiceLinesAndPromotion) {
    const QKB2COrderModel order = QKB2COrderModel::initWithAttributes(fullOrder());
    // createTime fills date and orderStateName fills orderState; feeTotal fills orderFee, and the
    // two fields compare equal.
    EXPECT_EQ(order.orderNo.value(), "501");
    EXPECT_EQ(order.date.value(), "2026-12-13 10:00");
    EXPECT_EQ(order.orderFee.value(), 126);
    EXPECT_EQ(order.feeTotal, order.orderFee);
    EXPECT_EQ(order.orderState.value(), "待付款");
    EXPECT_EQ(order.couponsFee.value(), "0");
    EXPECT_EQ(order.xnSettingId.value(), "vm_2001_1");
    // shopId is in the order but not read.
    EXPECT_FALSE(order.shopId.isPresent());

    // addrModel is built from orderAddress: zipcode stays the string "200120", deliveryData fills
    // deliveryDate, and email is not read.
    const QKB2CAddrListModel& addr = order.addrModel;
    EXPECT_EQ(addr.realName.value(), "张三");
    EXPECT_EQ(addr.district.value(), "310115");
    EXPECT_EQ(addr.zipcode.value(), "200120");
    EXPECT_EQ(addr.deliveryTime.value(), "9:00-12:00");
    EXPECT_EQ(addr.deliveryDate.value(), "2026-12-14");
    // The delivery choices are the order's, not the address's own "superDate".
    EXPECT_EQ(addr.logisticsType.value(), "1");
    EXPECT_EQ(addr.deliveryAddress.value(), "世纪大道1号");
    EXPECT_FALSE(addr.email.isPresent());

    // The invoice reads "detail" into invoiceContent and leaves orderNo and useInvoice unread.
    EXPECT_EQ(order.invoiceModel.invoiceType.value(), "1");
    EXPECT_EQ(order.invoiceModel.invoiceTitleType.value(), "2");
    EXPECT_EQ(order.invoiceModel.invoiceTitle.value(), "ACME Ltd");
    EXPECT_EQ(order.invoiceModel.invoiceContent.value(), "办公用品");
    EXPECT_FALSE(order.invoiceModel.orderNo.isPresent());
    EXPECT_FALSE(order.invoiceModel.useInvoice.isPresent());

    // prodsArray comes from orderItems: prodNo fills goodsNo, prodName fills goodsName, and
    // prodPic fills imgURL as given, without the image base; sellerNo is not set.
    ASSERT_EQ(order.prodsArray.size(), 2u);
    const auto& item = *order.prodsArray[0];
    EXPECT_EQ(item.goodsNo.value(), "P100101");
    EXPECT_EQ(item.goodsName.value(), "椰子印花文化衫");
    EXPECT_EQ(item.specText.value(), "白色 M");
    EXPECT_EQ(item.quantity.value(), 2);
    EXPECT_EQ(item.price.value(), 59);
    EXPECT_EQ(item.weight.value(), 0.3);
    EXPECT_EQ(item.aftersaleState.value(), "0");
    EXPECT_EQ(item.aftersaleStateName.value(), "无售后");
    EXPECT_EQ(item.imgURL.value(), "goods/P100101.png");
    EXPECT_EQ(order.prodsArray[1]->imgURL.value(), "http://cdn.test/P100201.png");
    EXPECT_FALSE(item.sellerNo.isPresent());

    // prodsArray2 comes from productList, and its pictures gain the image base unless they are
    // whole addresses.
    ASSERT_EQ(order.prodsArray2.size(), 3u);
    const std::vector<std::string> pictures = {"http://img.test/ecos_img/goods/P100101.png",
                                               "http://cdn.test/P100201.png", "https://cdn.test/P100301.png"};
    // Every line takes sellerNo, deliveryFeeTotal, productNum and feeTotal from the order, "MS01",
    // 8, 3 and 126, overriding the first line's own seller and 99 values, while aftersaleState is
    // not read.
    for (std::size_t i = 0; i < order.prodsArray2.size(); ++i) {
        const auto& line = *order.prodsArray2[i];
        EXPECT_EQ(line.imgURL.value(), pictures[i]) << i;
        EXPECT_EQ(line.sellerNo.value(), "MS01") << i;
        EXPECT_EQ(line.deliveryFeeTotal.value(), 8) << i;
        EXPECT_EQ(line.productNum.value(), 3) << i;
        EXPECT_EQ(line.feeTotal.value(), 126) << i;
        EXPECT_FALSE(line.aftersaleState.isPresent()) << i;
    }
    EXPECT_EQ(order.prodsArray2[0]->goodsName.value(), "椰子印花文化衫");
    EXPECT_EQ(order.prodsArray2[0]->quantity.value(), 2);

    // The promotion's picture gains the image base just as a standalone activity's does.
    ASSERT_TRUE(order.activitySupperOrderVo.has_value());
    EXPECT_EQ(order.activitySupperOrderVo->activityName.value(), "满100减10");
    EXPECT_EQ(order.activitySupperOrderVo->picUrl.value(), "http://img.test/ecos_img/act/1.png");
}

TEST_F(MallOrderRecordsTest, AnOrderWithoutListsOrObjectsHasEmptyListsAndEmptyRecords) {
    // An absent key and an explicit null give the same result for both lists, the address, the
    // invoice and the promotion.
    for (const bool asNull : {false, true}) {
        json attributes = {{"orderNo", "502"}, {"deliveryType", "2"}, {"deliveryAddress", "自提点"}};
        if (asNull) {
            for (const char* key :
                 {"orderItems", "productList", "orderAddress", "orderInvoice", "activitySupperOrderVo"})
                attributes[key] = nullptr;
        }
        // The trace labels each failure with the variant being run.
        SCOPED_TRACE(asNull ? "null" : "absent");
        const QKB2COrderModel order = QKB2COrderModel::initWithAttributes(attributes);
        EXPECT_TRUE(order.prodsArray.empty());
        EXPECT_TRUE(order.prodsArray2.empty());
        EXPECT_FALSE(order.activitySupperOrderVo.has_value());
        EXPECT_FALSE(order.addrModel.realName.isPresent());
        EXPECT_FALSE(order.addrModel.address.isPresent());
        // Even with no orderAddress, the address still takes its two delivery fields from the
        // order.
        EXPECT_EQ(order.addrModel.logisticsType.value(), "2");
        EXPECT_EQ(order.addrModel.deliveryAddress.value(), "自提点");
        EXPECT_FALSE(order.invoiceModel.invoiceTitle.isPresent());
        EXPECT_FALSE(order.orderFee.isPresent());
        // orderFee and feeTotal are both absent here and still compare equal.
        EXPECT_EQ(order.orderFee, order.feeTotal);
    }
}

}  // namespace
}  // namespace vomo
