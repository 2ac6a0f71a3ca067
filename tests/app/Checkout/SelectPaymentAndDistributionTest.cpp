/*
 * Exercises SelectPaymentAndDistribution, the picker that edits an order's pay type and delivery
 * type, or its service date and slot for a life-service order. Each test pushes the picker with an
 * options model parsed from a canned order reply and a dic that starts from OrderOptions::initial.
 * It then taps buttons found by tag: 9000 and 9001 are pay types, 9002 and 9003 delivery types,
 * and 8000 and 8001 are slots. After each tap it reads the dic the picker edits in place. Receiver
 * records what the picker hands its delegate. Visibility is set by a rule that runs a tenth of a
 * second after loading, so tests advance the clock before checking it.
 */
#include "app/Checkout/SelectPaymentAndDistribution.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/LifeServiceDateCell.h"
#include "app/Checkout/LifeServiceModel.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Checkout/OrderOptions.h"
#include "app/Checkout/SelectPaymentAndDistributionDelegate.h"
#include "app/Checkout/SupportServiceTime.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/PaymentAndDistributionTempCell.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Checkout/OrderFixtures.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using nlohmann::json;
using platform::ui::AlertView;
using platform::ui::Button;
using platform::ui::NavigationController;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::SelectPaymentAndDistribution;

// The save posts the delivery type here; the life-service "确定" must leave it unasked.
constexpr const char* kDeliveryTypePath = "/dezi/order/trade/setDeliveryType.ihtml";

/// Records what the picker hands back.
class Receiver : public vomo::SelectPaymentAndDistributionDelegate {
  public:
    void selectPaymentAndDistributionCellClick(const std::shared_ptr<json>& dic) override {
        handed.push_back(dic);
    }
    std::vector<std::shared_ptr<json>> handed;
};

/// The option set of an order reply, as the confirmation builds it.
std::shared_ptr<vomo::LifeServiceModel> optionsOf(const char* reply) {
    auto model = std::make_shared<vomo::LifeServiceModel>();
    model->setOptionsFromOrder(json::parse(reply)["obj"]);
    return model;
}

class SelectPaymentAndDistributionTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        receiver = std::make_shared<Receiver>();
        stack = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
    }

    /// Pushes the picker with `options` and `dic`, as the confirmation's segue does, without letting time
    /// pass.
    std::shared_ptr<SelectPaymentAndDistribution> push(std::shared_ptr<vomo::LifeServiceModel> options,
                                                       json dic) {
        auto picker = std::make_shared<SelectPaymentAndDistribution>();
        picker->orderNo = "D0001";
        picker->dic = std::make_shared<json>(std::move(dic));
        picker->lifeService = std::move(options);
        picker->delegate = receiver;
        stack->pushViewController(picker, false);
        loop().runUntilIdle();
        return picker;
    }
    // Starts with online pay and usePayType "4,2"; update applies changes last, so they override
    // those two keys.
    std::shared_ptr<SelectPaymentAndDistribution> pushOrdinary(json changes = json::object()) {
        auto dic = vomo::OrderOptions::initial();
        dic["paymentType"] = "在线支付";
        dic["usePayType"] = "4,2";
        dic.update(changes);
        return push(optionsOf(vomo::test::kOrdinaryOrder), dic);
    }
    // A missing tag fails the test and counts as not shown.
    static bool shown(SelectPaymentAndDistribution& picker, long tag) {
        auto* view = picker.mTableView->viewWithTag(tag);
        EXPECT_NE(view, nullptr) << "tag " << tag;
        return view != nullptr && !view->isHidden();
    }
    // The cast is by reference, so the tag has to name a Button.
    static Button& button(SelectPaymentAndDistribution& picker, long tag) {
        return dynamic_cast<Button&>(*picker.mTableView->viewWithTag(tag));
    }
    static std::string at(SelectPaymentAndDistribution& picker, const char* key) {
        return picker.dic->value(key, std::string("<none>"));
    }

    std::shared_ptr<Receiver> receiver;
    std::shared_ptr<NavigationController> stack;
};

TEST_F(SelectPaymentAndDistributionTest, TheShowAndHideRuleRunsATenthOfASecondAfterLoading) {
    struct Case {
        const char* name;
        std::string postPayType;
        std::string usePayType;
        std::string firstDeliveryCodes;
        bool pay0, pay1, delivery0, delivery1;
    };
    const std::vector<Case> cases = {
        {"first opening", "4", "4,2", "4,2", true, true, true, true},
        {"cash on delivery chosen", "2", "4,2", "4,2", true, true, true, false},
        {"delivery allows online only", "4", "4", "4,2", true, false, true, true},
        {"no code list: pay buttons untouched", "4", "", "4,2", true, true, true, true},
        {"a delivery type allowing nothing", "4", "4,2", "", true, true, false, true},
        {"14 is not 4", "4", "4,2", "14", true, true, false, true},
    };
    // Each case sets the first delivery type's code list and the dic's pay keys, then checks all
    // four buttons just before and just after 0.1 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = json::parse(vomo::test::kOrdinaryOrder);
        // Delivery button 9002 shows only when the chosen postPayType is a whole entry of this
        // list, so "" and "14" hide it for "4".
        reply["obj"]["supportDeliverType"]["data"][0]["usePayType"] = c.firstDeliveryCodes;
        auto options = optionsOf(reply.dump().c_str());
        auto dic = vomo::OrderOptions::initial();
        // postPayType "2" hides 9003, because pick-up does not take that pay type; usePayType "4"
        // hides 9001, and an empty usePayType leaves both pay buttons as they were.
        dic["postPayType"] = c.postPayType;
        dic["usePayType"] = c.usePayType;
        auto picker = push(options, dic);
        advance(0.09);
        for (long tag : {9000, 9001, 9002, 9003}) {
            EXPECT_TRUE(shown(*picker, tag)) << "tag " << tag << " before the rule";
        }
        advance(0.02);
        EXPECT_EQ(shown(*picker, 9000), c.pay0);
        EXPECT_EQ(shown(*picker, 9001), c.pay1);
        EXPECT_EQ(shown(*picker, 9002), c.delivery0);
        EXPECT_EQ(shown(*picker, 9003), c.delivery1);
        // Popping to root before the next case makes each case start from a fresh picker.
        stack->popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(SelectPaymentAndDistributionTest, PayAndDeliveryTapsWriteTheOptionsAndFilterEachOther) {
    auto picker = pushOrdinary();
    advance(0.2);
    EXPECT_EQ(picker->title(), "支付和送货方式");
    // The chosen option is red and the others black.
    EXPECT_EQ(picker->mTableView->headerTitle(0), "*选择支付和送货方式");
    EXPECT_EQ(button(*picker, 9000).currentTitle(), "在线支付");
    EXPECT_EQ(button(*picker, 9000).currentTitleColor(), platform::ui::Color::redColor());
    EXPECT_EQ(button(*picker, 9002).currentTitle(), "商家配送");
    EXPECT_EQ(button(*picker, 9002).currentTitleColor(), platform::ui::Color::blackColor());

    // Cash on delivery: pick-up does not take it, so its button goes, yet no delivery type is unset.
    ASSERT_TRUE(ScreenDriver::tapText("货到付款"));
    EXPECT_EQ(at(*picker, "paymentType"), "货到付款");
    EXPECT_EQ(at(*picker, "postPayType"), "2");
    EXPECT_TRUE(shown(*picker, 9002));
    EXPECT_FALSE(shown(*picker, 9003));
    // Hiding pick-up does not unset the delivery type, since none was chosen and distribution
    // keeps its starting value.
    EXPECT_EQ(at(*picker, "distribution"), "请选择");

    ASSERT_TRUE(ScreenDriver::tapText("在线支付"));
    ASSERT_TRUE(ScreenDriver::tapText("上门自提"));
    EXPECT_EQ(at(*picker, "distribution"), "上门自提");
    // Pick-up sets postDeliverType "2" and narrows usePayType to "4", which hides 9001 and marks
    // 9003 red.
    EXPECT_EQ(at(*picker, "postDeliverType"), "2");
    EXPECT_EQ(at(*picker, "usePayType"), "4");
    EXPECT_TRUE(shown(*picker, 9000));
    EXPECT_FALSE(shown(*picker, 9001));
    EXPECT_EQ(button(*picker, 9003).currentTitleColor(), platform::ui::Color::redColor());
    // A hidden pay type keeps its place in the options until another is chosen.
    ASSERT_TRUE(ScreenDriver::tapText("商家配送"));
    EXPECT_EQ(at(*picker, "usePayType"), "4,2");
    EXPECT_EQ(at(*picker, "postDeliverType"), "1");
    EXPECT_TRUE(shown(*picker, 9001));
    // Taps only edit dic; nothing is handed to the delegate until a save.
    EXPECT_TRUE(receiver->handed.empty());
}

TEST_F(SelectPaymentAndDistributionTest, WithOnePayTypeTheSecondButtonStaysHiddenAndOffersNothing) {
    auto reply = json::parse(vomo::test::kOrdinaryOrder);
    // Removing the second pay type leaves one, so 9001 stays hidden.
    reply["obj"]["supportPayType"]["data"].erase(1);
    auto picker = push(optionsOf(reply.dump().c_str()), vomo::OrderOptions::initial());
    advance(0.2);
    EXPECT_TRUE(shown(*picker, 9000));
    auto& second = button(*picker, 9001);
    EXPECT_TRUE(second.isHidden());
    const auto before = *picker->dic;
    // A direct click on the hidden button must leave dic equal to its copy taken before.
    picker->clickBtn(second);
    EXPECT_EQ(*picker->dic, before);
}

TEST_F(SelectPaymentAndDistributionTest, DatesAndSlotsOfALifeServiceOrder) {
    auto options = optionsOf(vomo::test::kLifeServiceOrder);
    auto dic = vomo::OrderOptions::initial();
    dic.update({{"paymentType", "在线支付"},
                {"serviceData", "05月21日"},
                {"postServiceDate", "2026-05-21"},
                {"serviceTime", "09:00-11:00"},
                {"usePayType", ""}});
    // A life-service order switches the title and builds three sections, with the dates grouped
    // into rows of up to three.
    auto picker = push(options, dic);
    advance(0.2);
    EXPECT_EQ(picker->title(), "支付和服务时间");
    auto& table = *picker->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    // The reply's four dates give groups of three and one.
    ASSERT_EQ(picker->supportServiceDateArr.size(), 2u);
    EXPECT_EQ(picker->supportServiceDateArr[1].size(), 1u);
    EXPECT_EQ(table.numberOfRowsInSection(1), 3);
    EXPECT_EQ(table.numberOfRowsInSection(2), 3);
    // Slot 8000 is red because serviceTime starts on its slot.
    EXPECT_EQ(button(*picker, 8000).currentTitleColor(), platform::ui::Color::redColor());
    EXPECT_TRUE(shown(*picker, 9000));

    // A slot of the first date, then another date: its first slot is taken.
    ASSERT_TRUE(ScreenDriver::tapText("14:00-16:00"));
    EXPECT_EQ(at(*picker, "serviceTime"), "14:00-16:00");
    // A new date sets selectInt, the shown and posted date, and the first slot of that date as
    // serviceTime, which replaces the slot chosen before.
    ASSERT_TRUE(ScreenDriver::tapText("05月22日"));
    EXPECT_EQ(picker->selectInt, 1);
    EXPECT_EQ(at(*picker, "selectInt"), "1");
    EXPECT_EQ(at(*picker, "serviceData"), "05月22日");
    EXPECT_EQ(at(*picker, "postServiceDate"), "2026-05-22");
    EXPECT_EQ(at(*picker, "serviceTime"), "10:00-12:00");
    EXPECT_EQ(button(*picker, 8001).currentTitle(), "15:00-17:00");
    // A date without slots leaves no slot chosen.
    ASSERT_TRUE(ScreenDriver::tapText("05月23日"));
    // A date with no slots removes serviceTime and leaves one row in the slot section.
    EXPECT_FALSE(picker->dic->contains("serviceTime"));
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);

    // "确定" hands the options back without asking the back end.
    ASSERT_TRUE(ScreenDriver::tapText("05月24日"));
    ASSERT_TRUE(ScreenDriver::tapText("确定"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(receiver->handed.size(), 1u);
    // The delegate gets the picker's dic pointer itself, the picker pops back to root and no
    // delivery-type request is made.
    EXPECT_EQ(receiver->handed[0], picker->dic);
    EXPECT_EQ((*receiver->handed[0])["serviceTime"], "08:00-10:00");
    EXPECT_TRUE(requestsTo(kDeliveryTypePath).empty());
    EXPECT_EQ(stack->topViewController(), stack->viewControllers().front());
}

TEST_F(SelectPaymentAndDistributionTest, SevenDatesMakeRowsOfThreeThreeAndOne) {
    auto reply = json::parse(vomo::test::kLifeServiceOrder);
    auto& dates = reply["obj"]["supportServiceTime"]["data"];
    // Three more dates make seven, grouped as 3, 3 and 1.
    for (int day = 25; day <= 27; ++day) {
        dates.push_back({{"serviceDate", "2026-05-" + std::to_string(day)},
                         {"serviceDateText", "05月" + std::to_string(day) + "日"}});
    }
    auto picker = push(optionsOf(reply.dump().c_str()), vomo::OrderOptions::initial());
    ASSERT_EQ(picker->supportServiceDateArr.size(), 3u);
    EXPECT_EQ(picker->supportServiceDateArr[0].size(), 3u);
    EXPECT_EQ(picker->supportServiceDateArr[1].size(), 3u);
    EXPECT_EQ(picker->supportServiceDateArr[2].size(), 1u);
    EXPECT_EQ(picker->supportServiceDateArr[2][0]->serviceDateText, "05月27日");
    auto lastRow = std::dynamic_pointer_cast<vomo::LifeServiceDateCell>(
        picker->mTableView->cellForRowAtIndexPath({1, 3}));
    ASSERT_NE(lastRow, nullptr);
    EXPECT_FALSE(lastRow->dateButton(0).isHidden());
    EXPECT_TRUE(lastRow->dateButton(1).isHidden());
    EXPECT_TRUE(lastRow->dateButton(2).isHidden());
}

TEST_F(SelectPaymentAndDistributionTest, SavingTheDeliveryTypeHandsBackOnlyWhatTheBackEndTook) {
    struct Case {
        const char* name;
        Reply reply;
        bool handedBack;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"taken, without a delivery fee", Reply::text(jsonp(R"({"code":"0","obj":{"feeTotal":"25.50",
           "discountDeliveryFeeTotal":"0","tipInfo":"","settleState":"0"}})")),
         true, ""},
        {"taken, code as a number", Reply::text(jsonp(R"({"code":0,"obj":{"feeTotal":25.5}})")), true, ""},
        {"refused", Reply::text(jsonp(R"({"code":"1","msg":"服务类商品需上门服务，不能自提"})")), false,
         "服务类商品需上门服务，不能自提"},
        {"refused without a reason", Reply::text(jsonp(R"({"code":"-1"})")), false, "数据加载失败"},
        {"no code", Reply::text(jsonp(R"({"obj":{"feeTotal":"1"}})")), false, "数据加载失败"},
        {"nothing at all", Reply::text(""), false, "数据加载失败"},
        {"transport failure", Reply::text("busy", 500), false, "(500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        receiver->handed.clear();
        server.clearRequests();
        // Every case gets a fresh picker and a cleared request log, and the delivery-type reply is
        // set before the push.
        server.reply(kDeliveryTypePath, c.reply);
        auto picker = pushOrdinary({{"postDeliverType", "1"}, {"distribution", "上门自提"}});
        advance(0.2);
        ASSERT_TRUE(ScreenDriver::tapText("保存修改"));
        ASSERT_TRUE(settle());
        auto sent = requestsTo(kDeliveryTypePath);
        ASSERT_EQ(sent.size(), 1u);
        // The query carries the percent-encoded JSON object
        // {"deliveryType":"1","orderNo":"D0001"}.
        EXPECT_NE(sent[0].query.find("%7B%22deliveryType%22:%221%22,%22orderNo%22:%22D0001%22%7D"),
                  std::string::npos)
            << sent[0].query;
        if (c.handedBack) {
            ASSERT_EQ(receiver->handed.size(), 1u);
            const auto& dic = *receiver->handed[0];
            // On success the handed dic has deliveryFeeTotal "0", the reply's obj merged in, and
            // feeTotal 25.5, whether it came as a string or a number, and the picker is popped.
            EXPECT_EQ(dic["deliveryFeeTotal"], "0");
            EXPECT_TRUE(dic.contains("obj"));
            EXPECT_DOUBLE_EQ(platform::foundation::doubleValue(dic["feeTotal"]), 25.5);
            EXPECT_EQ(dic["distribution"], "上门自提");
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(stack->viewControllers().size(), 1u);
        } else {
            EXPECT_TRUE(receiver->handed.empty());
            // Any refusal, missing code, empty body or transport error shows one alert with a "确定"
            // button, keeps the picker on top, hands nothing back and adds no obj.
            ASSERT_NE(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            EXPECT_NE(AlertView::frontAlert()->message().value_or("").find(c.alert), std::string::npos);
            EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), "确定");
            EXPECT_EQ(stack->topViewController(), picker);
            EXPECT_FALSE(picker->dic->contains("obj"));
            AlertView::frontAlert()->tapButtonAtIndex(0);
        }
        stack->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }
}

TEST_F(SelectPaymentAndDistributionTest, ASaveCancelledByLeavingEndsSilently) {
    // The silent reply holds the request open, so the picker can be left while the save is still
    // waiting.
    server.reply(kDeliveryTypePath, Reply::silence());
    auto picker = pushOrdinary();
    advance(0.2);
    ASSERT_TRUE(ScreenDriver::tapText("保存修改"));
    ASSERT_TRUE(runUntil([&] { return requestsTo(kDeliveryTypePath).size() == 1; }));
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    // The reply is released only after leaving, and it produces no alert and no hand-back.
    server.releaseSilent();
    EXPECT_EQ(AlertView::frontAlert(), nullptr);
    EXPECT_TRUE(receiver->handed.empty());
}

}  // namespace
