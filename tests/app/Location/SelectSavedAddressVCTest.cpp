/*
 * Tests the saved-address picker that is pushed from an order screen. Each case first stubs the
 * address-list reply on the fixture's test server. It then pushes the picker onto a navigation
 * controller whose root is an OrderScreen. The cases inspect the table rows, the login button, the
 * bottom bar and the error view. OrderScreen writes delegate hand-overs and the address-changed
 * notification into one shared event list, so a test can check both that they happened and the
 * order they came in.
 */
#include "app/Location/SelectSavedAddressVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerVC.h"
#include "app/Location/SelectDeliveryAddressCell.h"
#include "app/Location/SelectSavedAddressVCDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Location/LocationFixture.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::LocationModel;
using vomo::SelectSavedAddressVC;

// Every list request from the picker goes to this path. The first test checks the full target,
// including the shopId the picker sends as a query parameter.
constexpr const char* kAddressPath = "/dezi/member/getmemberaddress.ihtml";
// Each reply to the picker's list request counts under this log name, so waitForReplies waits for
// a running total of replies.
constexpr const char* kAddressLog = "requestUserAddressListsWithShopId";

// One address the shop delivers to, one out of its range, one with a mark the screen does not know.
constexpr const char* kThreeAddresses = R"({"code":"0","obj":[
  {"addressNo":"1","province":"海南省","city":"root_4601","cityName":"海口市","address":"国兴大道5号",
   "realName":"王芳","cellphone":"13800138000","isdefault":"1","status":"1","lat":20.03,"lng":110.35},
  {"addressNo":"2","province":"海南省","city":"三亚市","address":"吉阳区迎宾路","realName":"李雷",
   "cellphone":"13900139000","isdefault":"0","status":"0","lat":18.25,"lng":109.5},
  {"addressNo":"3","province":"海南省","city":"海口市","address":"滨海大道","realName":"韩梅",
   "cellphone":"13700137000","isdefault":"0","status":"2","lat":20.04,"lng":110.32}]})";

// The order confirmation: it pushes the picker and takes the address back.
class OrderScreen : public platform::ui::ViewController, public vomo::SelectSavedAddressVCDelegate {
  public:
    // Records the event as well as the model, so tests can compare when the delegate call happened
    // against when the notification arrived.
    void passSelectSavedAddressVCModel(const std::shared_ptr<LocationModel>& model) override {
        events.push_back("delegate");
        models.push_back(model);
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<LocationModel>> models;
};

// Puts the picker inside a real navigation stack rooted at the order screen, so tests can see the
// picker pop when an address is chosen.
class SelectSavedAddressVCTest : public vomo::test::LocationFixture {
  protected:
    // The observer writes into the same events vector that the delegate call uses, so one vector
    // captures the relative order of the broadcast and the hand-over.
    void SetUp() override {
        LocationFixture::SetUp();
        order = std::make_shared<OrderScreen>();
        navigation = std::make_shared<vomo::BWCustomNavigationController>(order);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        changed = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "UserHasChangeAddress", nullptr,
            [this](const auto&) { order->events.push_back("notification"); });
    }

    // The caller must stub the list reply before calling this. shopId and delegate are set before
    // the push, so the first request already carries shopId=1001. The helper waits for exactly one
    // reply and then drains the loop so the table shows it.
    std::shared_ptr<SelectSavedAddressVC> push() {
        auto picker = std::make_shared<SelectSavedAddressVC>();
        picker->shopId = "1001";
        picker->delegate = order;
        navigation->pushViewController(picker, true);
        EXPECT_TRUE(waitForReplies(kAddressLog, 1));
        loop().runUntilIdle();
        return picker;
    }
    // Returns null when the row's cell is not a SelectDeliveryAddressCell, so callers assert on
    // the result before using it.
    std::shared_ptr<vomo::SelectDeliveryAddressCell> cell(SelectSavedAddressVC& picker, long row) {
        return std::dynamic_pointer_cast<vomo::SelectDeliveryAddressCell>(
            picker.mTableView->cellForRowAtIndexPath(IndexPath{0, row}));
    }

    std::shared_ptr<OrderScreen> order;
    std::shared_ptr<vomo::BWCustomNavigationController> navigation;
    // Keeps the notification observer registered for the whole test.
    platform::foundation::NotificationCenter::Token changed;
};

TEST_F(SelectSavedAddressVCTest, OnlyAddressesTheShopDeliversToCanBeChosen) {
    server.reply(kAddressPath, Reply::text(jsonp(kThreeAddresses)));
    LocationModel current;
    current.addressName = "人民广场";
    // Seeds the cached current location with a known name. The last check shows that choosing a
    // saved address here leaves this cache unchanged.
    vomo::AppCacheManager::cacheUserLocationModelTofile(current);
    auto picker = push();
    // The request carries callback=0 and the shop id set in push().
    EXPECT_EQ(server.lastRequest().target, "/dezi/member/getmemberaddress.ihtml?callback=0&shopId=1001");
    ASSERT_EQ(picker->mTableView->numberOfRowsInSection(0), 3);

    struct Row {
        bool outOfRange;
        bool chosen;
    };
    // Indexed by row. Row 0 is the default address with status "1"; it is in range and is the one
    // handed over. Row 1 has status "0" and is shown as out of range. Row 2 has status "2", a mark
    // the screen does not know; it is shown in range but tapping it chooses nothing.
    const Row rows[] = {{false, true}, {true, false}, {false, false}};
    // Rows are walked from 2 down to 0. Tapping row 0 hands the address over and pops the picker,
    // so it must come last. Rows 2 and 1 are tapped while the picker is still on screen, and each
    // must leave models empty.
    for (long row : {2L, 1L, 0L}) {
        SCOPED_TRACE(row);
        auto shown = cell(*picker, row);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->outOfRangeLbl->isHidden(), !rows[row].outOfRange);
        // Out-of-range rows are greyed with white 0.95; the other rows stay plain white.
        EXPECT_EQ(shown->backgroundColor(), rows[row].outOfRange
                                                ? platform::ui::Color::colorWithWhite(0.95, 1)
                                                : platform::ui::Color::whiteColor());
        ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), IndexPath{0, row}));
        loop().runUntilIdle();
        // models grows across iterations. Because only the last tap (row 0) chooses an address,
        // the count is 0, 0 and then 1.
        EXPECT_EQ(order->models.size(), rows[row].chosen ? 1u : 0u);
        EXPECT_EQ(navigation->topViewController() == order, rows[row].chosen);
    }
    // The notification is posted before the delegate call, and each happens exactly once.
    EXPECT_EQ(order->events, (std::vector<std::string>{"notification", "delegate"}));
    // The model's city is the record's cityName; the tree-node id in the city field is not used.
    EXPECT_EQ(order->models[0]->city, "海口市");
    EXPECT_DOUBLE_EQ(order->models[0]->latitude, 20.03);
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache()->addressName, "人民广场");
}

TEST_F(SelectSavedAddressVCTest, LoginButtonUntilTheShopperLogsInThenTheBottomBarOnReturn) {
    // The "onlogin" code shows the login button and hides both the bottom bar and the error view.
    server.reply(kAddressPath, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")));
    auto picker = push();
    EXPECT_FALSE(picker->loginBtn->isHidden());
    EXPECT_TRUE(picker->toolbarCntrView->isHidden());
    EXPECT_TRUE(picker->errorTipView->isHidden());

    // The next reply is stubbed before the login tap, so the reload after returning from login
    // receives three addresses.
    server.reply(kAddressPath, Reply::text(jsonp(kThreeAddresses)));
    ASSERT_TRUE(ScreenDriver::tapText("立即登录"));
    loop().runUntilIdle();
    // The login page is presented modally over the navigation controller. Dismissing it makes the
    // picker request the list again, which is why the test waits for a second reply.
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    navigation->dismissViewControllerAnimated(true);
    ASSERT_TRUE(waitForReplies(kAddressLog, 2));
    EXPECT_TRUE(picker->loginBtn->isHidden());
    EXPECT_FALSE(picker->toolbarCntrView->isHidden());
    EXPECT_EQ(picker->consigneeAddrArray.size(), 3u);
}

TEST_F(SelectSavedAddressVCTest, BottomBarPushesTheAddressScreensAndTheListReloadsOnReturn) {
    server.reply(kAddressPath, Reply::text(jsonp(kThreeAddresses)));
    auto picker = push();
    ASSERT_TRUE(ScreenDriver::tapText("收货地址管理"));
    loop().runUntilIdle();
    auto list = std::dynamic_pointer_cast<vomo::AddressManagerVC>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    // The address manager's delegate is held weakly; it must be the picker, so that changes made
    // there can reach the picker.
    EXPECT_EQ(list->delegate.lock().get(), static_cast<vomo::AddressManagerVCDelegate*>(picker.get()));
    // The reply count is cumulative, so it is read before going back. Returning from the manager
    // must add exactly one reload.
    const int before = replies(kAddressLog);
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(waitForReplies(kAddressLog, before + 1));

    ASSERT_TRUE(ScreenDriver::tapText("新建地址"));
    loop().runUntilIdle();
    auto form = std::dynamic_pointer_cast<vomo::AddNewAddressVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    // The bottom bar's new-address button opens the form with addOrEdit set to 1.
    EXPECT_EQ(form->addOrEdit, 1);
}

TEST_F(SelectSavedAddressVCTest, SuccessWithoutAddressesShowsTheMessageWithoutAButton) {
    // A success code with no obj array shows the server's message with no button and leaves the
    // table empty.
    server.reply(kAddressPath, Reply::text(jsonp(R"({"code":"0","msg":"您还没有收货地址"})")));
    auto picker = push();
    EXPECT_FALSE(picker->errorTipView->isHidden());
    EXPECT_EQ(picker->errorLbl->text(), "您还没有收货地址");
    EXPECT_TRUE(picker->errorBtn->isHidden());
    EXPECT_EQ(picker->mTableView->numberOfRowsInSection(0), 0);
}

TEST_F(SelectSavedAddressVCTest, FailedListOffersAReloadThatAsksAgain) {
    server.reply(kAddressPath, Reply::text(jsonp(R"({"code":"-1","msg":"店铺不存在"})")));
    auto picker = push();
    // A failing code sets errorStatus to 300. The reload button then asks again, and once
    // addresses arrive the error view hides.
    EXPECT_EQ(picker->errorStatus, 300);
    server.reply(kAddressPath, Reply::text(jsonp(kThreeAddresses)));
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(waitForReplies(kAddressLog, 2));
    EXPECT_TRUE(picker->errorTipView->isHidden());
    EXPECT_EQ(picker->consigneeAddrArray.size(), 3u);
}

}  // namespace
