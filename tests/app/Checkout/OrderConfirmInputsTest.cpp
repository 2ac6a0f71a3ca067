/*
 * Tests the confirmation screen's input rows. For each address mode and pick-up, it checks the
 * address row's cell kind and captions. It also covers the saved-address picker, the text fields
 * that write into the address record when left, and the save-as-default toggle. Finally it covers
 * the coupon row: applying, cancelling and withdrawing a coupon. The tests drive the screen
 * through its table and also by calling its delegate methods directly, then check labels, working
 * fields and the requests recorded for the coupon cancel endpoint.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/BuyerMessageCell.h"
#include "app/Checkout/CartDeliveryAddressCell2.h"
#include "app/Checkout/CouponsForOrder.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Checkout/SelectCouponCell.h"
#include "app/Common/AmountOfMoneyCell.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Location/SelectSavedAddressVC.h"
#include "app/Models/CouponModel.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "tests/app/Checkout/OrderConfirmFixture.h"

namespace {

using nlohmann::json;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::LocationModel;
using vomo::OrderConfirm;

// Endpoint the coupon row's check button posts to when it drops a coupon; tests assert on the
// requests recorded for it.
constexpr const char* kCancelPath = "/dezi/order/trade/cancelECoupon.ihtml";

// A location with a contact name and a fixed phone: the shape the address-row tests expect to get
// the saved-address cell rather than the entry form.
std::shared_ptr<LocationModel> contact(const std::string& name, const std::string& address) {
    auto location = std::make_shared<LocationModel>();
    location->realName = name;
    location->cellphone = "13800138000";
    location->address = address;
    return location;
}

std::string imageName(const platform::ui::ImageView& view) {
    // Returns an empty string when no image is set, so a cleared image never equals a named one.
    return view.image() ? view.image()->name() : std::string();
}

class OrderConfirmInputsTest : public vomo::test::OrderConfirmFixture {
  protected:
    // Writes the working option directly and reloads the table so row 0,0 is rebuilt; the
    // confirmed copy in firstDic is left untouched, unlike confirmDelivery.
    void setPickUp(OrderConfirm& screen, bool pickUp) {
        (*screen.paymentAndDistributionDic)["distribution"] = pickUp ? "上门自提" : "商家配送";
        screen.mTableView->reloadData();
    }
    /// The delivery type the picker would hand back after the back end took it.
    void confirmDelivery(OrderConfirm& screen, const char* distribution, const char* fee,
                         const char* discount) {
        // Starts from a copy of the confirmed options, so every other key comes back unchanged.
        // The nested obj imitates a back-end reply with no notice and settle state 0.
        auto options = std::make_shared<json>(*screen.firstDic);
        (*options)["distribution"] = distribution;
        (*options)["feeTotal"] = "40.00";
        (*options)["deliveryFeeTotal"] = fee;
        (*options)["discountDeliveryFeeTotal"] = discount;
        (*options)["obj"] = {{"tipInfo", ""}, {"settleState", "0"}};
        // Calls the delegate method directly, bypassing the picker screen and its save request.
        screen.selectPaymentAndDistributionCellClick(options);
    }
    static std::shared_ptr<vomo::CouponModel> appliedCoupon() {
        // The reply gives feeTotal 27.5 and couponValue 3. Later tests expect ¥27.50 and a 3.00
        // deduction, and deliveryFee 5 minus discount 1 (+¥4) as the fee when no delivery type was
        // confirmed.
        return std::make_shared<vomo::CouponModel>(vomo::CouponModel::couponFromApplyReply(
            json::parse(R"({"couponName":"便利店3元券","couponNo":"CP0003","couponType":"dc","couponValue":3,
              "deliveryFee":5,"deliveryFeeTotal":5,"discountDeliveryFeeTotal":1,"feeTotal":27.5})")));
    }
    /// Types `text` into `field` and leaves it, as the shopper does.
    void enter(platform::ui::TextField& field, const std::string& text) {
        // Clearing first makes typing replace the text rather than append to it. Resigning runs
        // the end-of-editing handling that stores the value, and the idle run lets any alert it
        // raises appear.
        field.setText("");
        ASSERT_TRUE(ScreenDriver::typeInto(&field, text));
        field.resignFirstResponder();
        loop().runUntilIdle();
    }
};

TEST_F(OrderConfirmInputsTest, TheAddressRowFollowsTheAddressModeAndPickUp) {
    struct Case {
        const char* name;
        std::shared_ptr<LocationModel> cached;
        std::shared_ptr<LocationModel> picked;
        bool pickUp;
        bool savedKind;
        std::string nameTitle;
        std::string head;  // saved kind only
        bool addressShown;
        double offset;  // entry form only
    };
    auto located = std::make_shared<LocationModel>();
    located->address = "国贸中心";
    // The first three cases supply a contact, from the cache or the picker, and expect the
    // saved-address cell. The last two have only a located address and expect the entry form,
    // whose key constraint is 11 for delivery and -20 for pick-up.
    const std::vector<Case> cases = {
        {"cache with a contact", contact("李青禾", "国贸中心 A座1201"), nullptr, false, true,
         "收货人:", "收货地址", true, 0},
        {"cache with a contact, pick-up", contact("李青禾", "国贸中心 A座1201"), nullptr, true, true,
         "提货人:", "提货人", false, 0},
        {"picked address", located, contact("王五", "金贸花园"), false, true, "收货人:", "收货地址", true, 0},
        {"cache without a contact", located, nullptr, false, false, "收货人:", "", true, 11},
        {"cache without a contact, pick-up", located, nullptr, true, false, "提货人:", "", false, -20},
    };
    auto screen = open();
    // Record values the entry form fills its fields from; set once because every case reads the
    // same record.
    screen->addressInfoDic["realName"] = "张三";
    screen->addressInfoDic["cellPhone"] = "13900000000";
    screen->addressInfoDic["detailAddress"] = "3栋";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->locationModelFromCache = c.cached;
        screen->locationModelFromSavedAddress = c.picked;
        setPickUp(*screen, c.pickUp);
        auto row = screen->mTableView->cellForRowAtIndexPath({0, 0});
        ASSERT_NE(row, nullptr);
        if (c.savedKind) {
            auto& saved = dynamic_cast<vomo::CartDeliveryAddressCell&>(*row);
            // The saved cell is expected to show the cached model even when a picked one is set,
            // so in the picked case it shows the located address.
            const auto& shown = *screen->locationModelFromCache;
            EXPECT_EQ(saved.name->text(), shown.realName.value_or(""));
            EXPECT_EQ(saved.adress->text(), shown.address.value_or(""));
            EXPECT_EQ(saved.nameTitleLbl->text(), c.nameTitle);
            EXPECT_EQ(saved.headLbl->text(), c.head);
            EXPECT_EQ(!saved.adress->isHidden(), c.addressShown);
            EXPECT_EQ(!saved.addressTitleLbl->isHidden(), c.addressShown);
        } else {
            auto& form = dynamic_cast<vomo::CartDeliveryAddressCell2&>(*row);
            EXPECT_EQ(form.addressLbl->text(), "国贸中心");
            EXPECT_EQ(form.nameTitleLbl->text(), c.nameTitle);
            EXPECT_DOUBLE_EQ(form.keyConstraint.constant, c.offset);
            // On pick-up, the address label, detail field, default button and its tick image hide
            // together; otherwise all four show.
            for (platform::ui::View* part : {static_cast<platform::ui::View*>(form.addressLbl.get()),
                                             static_cast<platform::ui::View*>(form.detailAddrTF.get()),
                                             static_cast<platform::ui::View*>(form.saveDefaultAddrBtn.get()),
                                             static_cast<platform::ui::View*>(form.checkImgV.get())}) {
                EXPECT_EQ(!part->isHidden(), c.addressShown);
            }
            EXPECT_EQ(form.nameTF->text(), "张三");
            EXPECT_EQ(form.phoneTF->text(), "13900000000");
            if (c.addressShown) {
                EXPECT_EQ(form.detailAddrTF->text(), "3栋");
            }
            // The toggle starts ticked: the entered address becomes the default one.
            EXPECT_EQ(imageName(*form.checkImgV), "选择");
        }
    }
}

TEST_F(OrderConfirmInputsTest, APickedSavedAddressReplacesTheShownOneButNotTheRecord) {
    cacheLocation(LocationModel{});
    auto screen = open();
    // Row 0,1 opens the saved-address picker. The test checks the picker gets shop 1001 and the
    // screen as delegate, then closes it before handing a choice back.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {0, 1}));
    loop().runUntilIdle();
    auto picker = std::dynamic_pointer_cast<vomo::SelectSavedAddressVC>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->shopId, "1001");
    EXPECT_EQ(picker->delegate.lock().get(), static_cast<vomo::SelectSavedAddressVCDelegate*>(screen.get()));
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    // A copy taken before the choice, used to show that picking an address leaves the address
    // record as it was.
    const auto record = screen->addressInfoDic;
    auto picked = contact("王五", "金贸花园 3栋502");
    screen->passSelectSavedAddressVCModel(picked);
    EXPECT_EQ(screen->locationModelFromSavedAddress, picked);
    // Both model pointers end up as the very object passed in, which is why row 0,0 then shows the
    // picked contact.
    EXPECT_EQ(screen->locationModelFromCache, picked);
    EXPECT_EQ(screen->addressInfoDic, record);
    auto& row = cellAt<vomo::CartDeliveryAddressCell>(*screen, {0, 0});
    EXPECT_EQ(row.name->text(), "王五");
    EXPECT_EQ(row.adress->text(), "金贸花园 3栋502");
}

TEST_F(OrderConfirmInputsTest, TheTextFieldsFillTheRecordWhenLeft) {
    cacheLocation(LocationModel{});
    auto screen = open();
    auto& form = cellAt<vomo::CartDeliveryAddressCell2>(*screen, {0, 0});
    struct Case {
        platform::ui::TextField* field;
        std::string text;
        const char* key;
        std::string stored;
        bool alert;
    };
    // The buyer message field lives in row 2,3 and writes into the same record under buyerMessage.
    auto& message = cellAt<vomo::BuyerMessageCell>(*screen, {2, 3});
    // Cases run in order on one screen, so each refused phone number is checked against the valid
    // number stored by the case before it. A 12-digit number is refused just like a 10-digit one.
    const std::vector<Case> cases = {
        {form.detailAddrTF.get(), "3栋502", "detailAddress", "3栋502", false},
        {form.nameTF.get(), "李青禾", "realName", "李青禾", false},
        {form.phoneTF.get(), "13800138000", "cellPhone", "13800138000", false},
        // Ten digits: refused, the earlier number stays.
        {form.phoneTF.get(), "1380013800", "cellPhone", "13800138000", true},
        {form.phoneTF.get(), "138001380001", "cellPhone", "13800138000", true},
        {message.buyerMsgTF.get(), "请放门口", "buyerMessage", "请放门口", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears recorded alerts so each case sees only the alert raised by its own entry.
        AlertView::resetRecord();
        enter(*c.field, c.text);
        EXPECT_EQ(screen->addressInfoDic[c.key], c.stored);
        auto alert = AlertView::frontAlert();
        EXPECT_EQ(alert != nullptr, c.alert);
        if (alert) {
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), "请正确填写收货人手机号");
            // Dismissing the alert keeps it from remaining the front alert in the next case.
            EXPECT_TRUE(ScreenDriver::tapAlertButton("知道了"));
        }
    }
}

TEST_F(OrderConfirmInputsTest, TheSaveAsDefaultToggleFlipsItsImageAndFlag) {
    cacheLocation(LocationModel{});
    auto screen = open();
    auto& form = cellAt<vomo::CartDeliveryAddressCell2>(*screen, {0, 0});
    // Each tap flips the flag and swaps the tick image; after two taps the flag is false again and
    // the initial image is back.
    ASSERT_TRUE(ScreenDriver::tap(form.saveDefaultAddrBtn.get()));
    EXPECT_TRUE(screen->setDefaultBtnHasClick);
    EXPECT_EQ(imageName(*form.checkImgV), "选择2");
    ASSERT_TRUE(ScreenDriver::tap(form.saveDefaultAddrBtn.get()));
    EXPECT_FALSE(screen->setDefaultBtnHasClick);
    EXPECT_EQ(imageName(*form.checkImgV), "选择");
}

TEST_F(OrderConfirmInputsTest, TheCouponRowShowsWhetherAndWhichCouponApplies) {
    // The reply's couponTip says no coupon is usable, so the row is expected to show its notice
    // and take no taps.
    server.reply(vomo::test::kOrderPath,
                 Reply::text(jsonp(vomo::test::ordinaryWith(
                     {{"couponTip", {{"useCoupon", false}, {"useCouponTip", "暂无可用优惠券"}}}}))));
    auto screen = open();
    auto& closed = cellAt<vomo::SelectCouponCell>(*screen, {3, 0});
    EXPECT_FALSE(closed.useCouponV->isHidden());
    EXPECT_EQ(closed.useCouponTipLbl->text(), "暂无可用优惠券");
    EXPECT_FALSE(closed.userInteractionEnabled);
    // The tap's result is not asserted, since the row has interaction disabled; the check is that
    // nothing was pushed.
    ScreenDriver::tapRow(screen->mTableView.get(), {3, 0});
    loop().runUntilIdle();
    EXPECT_EQ(stack->topViewController(), screen);

    // Reloading the ordinary reply enables the row; the cell is fetched again after each change
    // rather than reused.
    reload(*screen, vomo::test::kOrdinaryOrder);
    auto& open = cellAt<vomo::SelectCouponCell>(*screen, {3, 0});
    EXPECT_TRUE(open.useCouponV->isHidden());
    EXPECT_TRUE(open.userInteractionEnabled);
    EXPECT_TRUE(open.descLbl->isHidden());
    EXPECT_EQ(imageName(*open.checkimgV), "选择2");
    // Without a coupon the check button does nothing.
    ASSERT_TRUE(ScreenDriver::tap(open.useCouponBtn.get()));
    ASSERT_TRUE(settle());
    // With no coupon applied, the check button sends no cancel request.
    EXPECT_TRUE(requestsTo(kCancelPath).empty());

    // Applying the coupon with value 3 shows a 3.00 deduction in the row and -¥3.00 in the amounts
    // row, always with two decimals.
    screen->passCouponModel(appliedCoupon());
    auto& applied = cellAt<vomo::SelectCouponCell>(*screen, {3, 0});
    EXPECT_FALSE(applied.descLbl->isHidden());
    EXPECT_EQ(applied.descLbl->text(), "抵减3.00元");
    EXPECT_EQ(imageName(*applied.checkimgV), "选择");
    auto& amounts = cellAt<vomo::AmountOfMoneyCell>(*screen, {4, 0});
    EXPECT_EQ(amounts.discountPriceLbl->text(), "-¥3.00");

    // The row opens the picker with the coupon in use and the order amount.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {3, 0}));
    loop().runUntilIdle();
    auto picker = std::dynamic_pointer_cast<vomo::CouponsForOrder>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->inUseCouponNo, "CP0003");
    // The picker receives 30.50, the order total before the coupon, not the coupon reply's 27.5.
    EXPECT_EQ(picker->orderAmount, "30.50");
    EXPECT_EQ(picker->delegate.lock().get(), static_cast<vomo::CouponsForOrderDelegate*>(screen.get()));
}

TEST_F(OrderConfirmInputsTest, AnAppliedCouponShowsItsAmountsAndTheConfirmedDeliveryFee) {
    struct Case {
        const char* name;
        const char* distribution;  // null: no delivery type confirmed
        std::string deliveryFee;
    };
    // Only the delivery fee differs between cases. With no confirmed type, the coupon's 5 minus 1
    // gives +¥4. Shop delivery uses the confirmed 6 minus 1.5 for +¥4.5. Pick-up shows +¥0.
    const std::vector<Case> cases = {
        {"no delivery type confirmed", nullptr, "+¥4"},
        {"delivered by the shop", "商家配送", "+¥4.5"},
        {"self pick-up", "上门自提", "+¥0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen per case, so a delivery type confirmed in one case cannot carry over to
        // the next.
        auto screen = open();
        if (c.distribution != nullptr) {
            confirmDelivery(*screen, c.distribution, "6", "1.5");
        }
        screen->passCouponModel(appliedCoupon());
        EXPECT_EQ(screen->couponModel->couponsNo, "CP0003");
        EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥27.50元");
        EXPECT_EQ(screen->feeTotal, "¥27.50");
        EXPECT_EQ(screen->deliveryFee, c.deliveryFee);
        EXPECT_EQ(cellAt<vomo::AmountOfMoneyCell>(*screen, {4, 0}).distributionPriceLbl->text(),
                  c.deliveryFee);
    }
}

TEST_F(OrderConfirmInputsTest, CancellingTheCouponShowsTheBackEndsAmounts) {
    struct Case {
        const char* name;
        const char* distribution;
        std::string deliveryFee;
    };
    // Here, with no confirmed type, the fee returns to the ordinary order's +¥5 instead of the
    // coupon's +¥4.
    const std::vector<Case> cases = {
        {"no delivery type confirmed", nullptr, "+¥5"},
        {"delivered by the shop", "商家配送", "+¥4.5"},
        {"self pick-up", "上门自提", "+¥0"},
    };
    // The cancel reply carries only feeTotal, so the total is taken from it while the delivery fee
    // depends on what the screen already had.
    server.reply(kCancelPath, Reply::text(jsonp(R"({"code":0,"obj":{"feeTotal":"31.25"}})")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing recorded requests per case lets exactly one cancel request be counted for each
        // case.
        server.clearRequests();
        auto screen = open();
        if (c.distribution != nullptr) {
            confirmDelivery(*screen, c.distribution, "6", "1.5");
        }
        screen->passCouponModel(appliedCoupon());
        ASSERT_TRUE(ScreenDriver::tap(cellAt<vomo::SelectCouponCell>(*screen, {3, 0}).useCouponBtn.get()));
        ASSERT_TRUE(settle());
        auto sent = requestsTo(kCancelPath);
        ASSERT_EQ(sent.size(), 1u);
        // The form's data field carries the coupon number as JSON.
        EXPECT_EQ(sent[0].form()["data"], R"({"couponNo":"CP0003"})");
        EXPECT_EQ(screen->couponModel, nullptr);
        EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥31.25元");
        EXPECT_EQ(screen->feeTotal, "¥31.25");
        EXPECT_EQ(screen->deliveryFee, c.deliveryFee);
        EXPECT_EQ(imageName(*cellAt<vomo::SelectCouponCell>(*screen, {3, 0}).checkimgV), "选择2");
    }
}

TEST_F(OrderConfirmInputsTest, ACancellationThatFailsKeepsTheCoupon) {
    struct Case {
        const char* name;
        Reply reply;
        bool alert;
    };
    // Only the transport failure is expected to raise an alert. A refusal, a login code and a
    // reply with no code all pass silently and keep the coupon.
    const std::vector<Case> cases = {
        {"refused", Reply::text(jsonp(R"({"code":"-1","msg":"x"})")), false},
        {"login needed", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), false},
        {"no code", Reply::text(jsonp(R"({"obj":{"feeTotal":"1.00"}})")), false},
        {"transport", Reply::text("down", 500), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.reply(kCancelPath, c.reply);
        auto screen = open();
        auto coupon = appliedCoupon();
        screen->passCouponModel(coupon);
        // Called directly rather than through the check button.
        screen->cancelUseCouponForOrder();
        ASSERT_TRUE(settle());
        // The very same coupon object stays, and the total remains at the coupon's 27.50.
        EXPECT_EQ(screen->couponModel, coupon);
        EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥27.50元");
        EXPECT_EQ(AlertView::frontAlert() != nullptr, c.alert);
        if (c.alert) {
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            ScreenDriver::tapAlertButton("确定");
        }
    }
}

TEST_F(OrderConfirmInputsTest, ACouponThePickerLeftWithdrawnIsDropped) {
    auto screen = open();
    screen->passCouponModel(appliedCoupon());
    // Delegate call from the coupon picker when the coupon in use was withdrawn. Its feeTotal of
    // 30.50 is shown, and the fee goes back to the order's +¥5.
    screen->couponInUseWithdrawn(json::parse(R"({"code":"0","obj":{"feeTotal":"30.50"}})"));
    EXPECT_EQ(screen->couponModel, nullptr);
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥30.50元");
    EXPECT_EQ(screen->deliveryFee, "+¥5");
    EXPECT_TRUE(cellAt<vomo::SelectCouponCell>(*screen, {3, 0}).descLbl->isHidden());
}

}  // namespace
