/*
 * Drives the address list screen through the fixture's navigation stack and in-process server.
 * Each case queues replies for the list, delete and set-default paths, pushes the screen from the
 * "First" storyboard, and waits until the request count is reached and the loading indicator has
 * gone. It then checks the cards, the error view, the new-address bar item and any alert or login
 * page. Replies are queued with replyOnce before the tap or event that sends their request. Server
 * request counts add up over a whole case, so the looping cases compare against the count read
 * before each push.
 */
#include "app/Location/AddressManagerVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerCell.h"
#include "app/Location/AddressManagerVCDelegate.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Location/AddressScreenFixture.h"

namespace vomo::test {
namespace {

using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;

// Paths the server matches queued replies to. The list path is fetched on opening, on retry, on a
// login notice, and after a saved default, a successful delete, a tapped refused-default alert or
// a saved form.
constexpr const char* kListPath = "/dezi/member/getmemberaddress.ihtml";
constexpr const char* kDeletePath = "/dezi/member/deletememberaddress.ihtml";
constexpr const char* kDefaultPath = "/dezi/member/updatedefaultmemberaddress.ihtml";

// Two saved addresses; the first names its province and district by their tree roots, in mixed case.
constexpr const char* kTwoAddresses =
    R"({"code":"0","msg":"","obj":[)"
    R"({"addressNo":"11","realName":"张三","cellphone":"13800138000","address":"国贸大厦 18楼","isdefault":"1",)"
    R"("province":"Root_46","provinceName":"海南省","city":"海口市","cityName":"海口市","district":"rOOt_4601",)"
    R"("districtName":"龙华区","lat":20.03,"lng":110.34},)"
    R"({"addressNo":"12","realName":"李四","cellphone":"13900139000","address":"金贸中路 8号","isdefault":"0",)"
    R"("province":"海南省","city":"ROOT","cityName":"海口市","district":"美兰区","lat":"20.05","lng":"110.32"}]})";

// Counts only notices that report true, so a call with false leaves deleted at 0 just as no call
// would.
struct DeleteRecorder : AddressManagerVCDelegate {
    int deleted = 0;
    void addressManagerVCDeleteAddr(bool yes) override { deleted += yes ? 1 : 0; }
};

class AddressManagerVCTest : public AddressScreenFixture {
  protected:
    // The list reply is queued before the push because the screen sends its list request when it
    // appears. Waiting for exactly one request and the indicator to go means later counts in the
    // case start from 1.
    std::shared_ptr<AddressManagerVC> open(const std::string& firstReply) {
        server.replyOnce(kListPath, Reply::text(jsonp(firstReply)));
        screen = push<AddressManagerVC>("AddressManagerVC");
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(settled(*screen->view(), 1));
        return screen;
    }
    bool settledAfter(std::size_t count) { return settled(*screen->view(), count); }
    // The new-address item counts as shown only when the right bar item is the screen's own
    // addrBarItem. The cases expect it gone after login-needed, refused or HTTP 500 replies and
    // after a logout notice.
    bool hasNewItem() const { return screen->navigationItem().rightBarButtonItem() == screen->addrBarItem; }
    // Each address is its own section with a single row, so card n is row 0 of section n. The cast
    // throws std::bad_cast if that cell is not an AddressManagerCell.
    AddressManagerCell& card(long section) {
        return dynamic_cast<AddressManagerCell&>(*screen->mTableView->cellForRowAtIndexPath({section, 0}));
    }
    bool errorShown() const { return !screen->errorTipView->isHidden(); }
    /// Whether a finger on the error view's text lands on the error view, not on the list under it.
    bool errorInFront() const {
        const auto& label = *screen->errorLbl;
        // The label's centre is converted into the screen view's space and hit-tested there. A
        // result inside errorTipView means the error view lies above the table, so its button can
        // take a tap.
        const auto centre =
            label.convertPointToView({label.bounds().midX(), label.bounds().midY()}, screen->view().get());
        const auto* hit = screen->view()->hitTest(centre);
        return hit != nullptr && hit->isDescendantOfView(screen->errorTipView.get());
    }
    // The login page arrives as a navigation controller presented over the fixture's navigation.
    // The result is null when nothing is presented or its top screen is not a FakeSignIn.
    std::shared_ptr<FakeSignIn> presentedLogin() const {
        auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            navigation->presentedViewController());
        return nav ? std::dynamic_pointer_cast<FakeSignIn>(nav->topViewController()) : nullptr;
    }

    std::shared_ptr<AddressManagerVC> screen;
};

// Province and district fields holding root values in any letter case, and a city of "ROOT", must
// give way to the matching Name fields. The second address's coordinates are strings and must
// still parse to doubles.
TEST_F(AddressManagerVCTest, ShowsOneCardPerAddressWithRegionNamesInPlaceOfTreeRoots) {
    open(kTwoAddresses);
    ASSERT_EQ(screen->mTableView->numberOfSections(), 2);
    EXPECT_FALSE(errorShown());
    EXPECT_TRUE(hasNewItem());

    EXPECT_EQ(card(0).nameLbl->text(), "张三");
    EXPECT_EQ(card(0).phoneLbl->text(), "13800138000");
    EXPECT_EQ(card(0).addressLbl->text(), "国贸大厦 18楼");
    // Only the address with isdefault "1" shows the image named 选择; the other shows 选择2.
    EXPECT_EQ(card(0).defaultImgV->image()->name(), "选择");
    EXPECT_EQ(card(1).defaultImgV->image()->name(), "选择2");

    const auto& first = *screen->dataArray[0];
    EXPECT_EQ(first.province, "海南省");
    EXPECT_EQ(first.city, "海口市");
    EXPECT_EQ(first.district, "龙华区");
    EXPECT_DOUBLE_EQ(first.latitude, 20.03);
    EXPECT_DOUBLE_EQ(first.longitude, 110.34);
    const auto& second = *screen->dataArray[1];
    EXPECT_EQ(second.province, "海南省");
    EXPECT_EQ(second.city, "海口市");
    EXPECT_EQ(second.district, "美兰区");
    EXPECT_DOUBLE_EQ(second.latitude, 20.05);

    EXPECT_EQ(screen->mTableView->heightForRow({0, 0}), 100);
    EXPECT_EQ(screen->mTableView->heightForHeader(0), 15);
    EXPECT_EQ(card(1).deleteBtn->tag, AddressManagerCell::kDeleteTag);
}

TEST_F(AddressManagerVCTest, ReadsItsReplyEnvelope) {
    // Each row pairs a reply with what the screen must show: the section count, the error view,
    // errorStatus, the error button title and label, whether the new-address item stays, and
    // whether the login page is presented. The first row's obj is a list given as JSON text, and
    // it must still be read as one address.
    const struct {
        const char* name;
        Reply reply;
        long sections;
        bool errorShown;
        long status;
        const char* button;
        const char* label;
        bool newItem;
        bool login;
    } cases[] = {
        {"list as JSON text", Reply::text(jsonp(R"({"code":"0","obj":"[{\"addressNo\":\"1\"}]"})")), 1, false,
         0, "", "", true, false},
        {"empty list", Reply::text(jsonp(R"({"code":"0","msg":"您还没有收货地址","obj":[]})")), 0, true, 202,
         "重新加载", "您还没有收货地址", true, false},
        {"no list", Reply::text(jsonp(R"({"code":"0","msg":"无"})")), 0, true, 202, "重新加载", "无", true,
         false},
        {"list text that does not parse", Reply::text(jsonp(R"({"code":"0","msg":"m","obj":"[{"})")), 0, true,
         202, "重新加载", "m", true, false},
        {"login needed", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), 0, true, 201,
         "登录", "未登录，请先登录", false, true},
        {"failure without message", Reply::text(jsonp(R"({"code":"-1"})")), 0, true, 300, "重新加载",
         "数据加载失败", false, false},
        {"failure with message", Reply::text(jsonp(R"({"code":"-1","msg":"系统繁忙"})")), 0, true, 300,
         "重新加载", "系统繁忙", false, false},
        {"server error", Reply::text("busy", 500), 0, true, 300, "重新加载", nullptr, false, false},
    };
    // Each case pushes a fresh screen and pops back to the root at its end. The count is therefore
    // read per case and the expectation is before + 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = server.requestCount();
        server.replyOnce(kListPath, c.reply);
        screen = push<AddressManagerVC>("AddressManagerVC");
        ASSERT_TRUE(settledAfter(before + 1));
        EXPECT_EQ(screen->mTableView->numberOfSections(), c.sections);
        EXPECT_EQ(errorShown(), c.errorShown);
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.errorShown) {
            // Checked only when the error view shows, since its button must take the tap rather
            // than the table beneath it.
            EXPECT_TRUE(errorInFront());
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            // A null label is used only for the HTTP 500 row, whose body has no msg, so the check
            // is just that some text is shown.
            if (c.label != nullptr) {
                EXPECT_EQ(screen->errorLbl->text(), c.label);
            } else {
                EXPECT_FALSE(screen->errorLbl->text().empty());
            }
        }
        EXPECT_EQ(hasNewItem(), c.newItem);
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        // The login page opened from the list must be given URL type 0. It is dismissed before the
        // pop so the next case starts with nothing presented.
        if (c.login) {
            EXPECT_EQ(presentedLogin()->urlType, 0);
            navigation->dismissViewControllerAnimated(false);
        }
        navigation->popToRootViewControllerAnimated(false);
        // Lets the pop finish before the next case queues its reply and pushes again.
        loop().runUntilIdle();
    }
}

// After a refused reply (status 300) the error button reads 重新加载. Tapping it sends a second list
// request, which this time succeeds and hides the error view.
TEST_F(AddressManagerVCTest, FailureIsRetriedFromTheErrorView) {
    open(R"({"code":"-1","msg":"系统繁忙"})");
    ASSERT_TRUE(errorShown());
    server.replyOnce(kListPath, Reply::text(jsonp(kTwoAddresses)));
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(settledAfter(2));
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
    EXPECT_TRUE(hasNewItem());
}

// Takes a login-needed screen through a reopened login page, a logout notice and a login notice.
// Of these, only the notice whose LoginOrLogout value is loginsuccess sends a list request.
TEST_F(AddressManagerVCTest, LoginBringsTheListBackAndALogoutChangesNothing) {
    open(R"({"code":"onlogin","msg":"未登录，请先登录"})");
    ASSERT_NE(presentedLogin(), nullptr);
    navigation->dismissViewControllerAnimated(false);

    // Closing the login page leaves the error view, whose button opens the login page again.
    ASSERT_TRUE(ScreenDriver::tapText("登录"));
    loop().runUntilIdle();
    ASSERT_NE(presentedLogin(), nullptr);
    navigation->dismissViewControllerAnimated(false);
    // Still one request: neither closing nor reopening the login page fetches the list.
    EXPECT_EQ(server.requestCount(), 1u);

    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout notice sends nothing and leaves the new-address item hidden.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    loop().runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(hasNewItem());

    // Queued before the login notice is posted, because posting it sends the list request.
    server.replyOnce(kListPath, Reply::text(jsonp(R"({"code":"0","msg":"暂无","obj":[]})")));
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(settledAfter(2));
    EXPECT_TRUE(hasNewItem());
    // The login-needed status of the earlier reply does not hide that the list is empty now.
    EXPECT_TRUE(errorShown());
    EXPECT_EQ(screen->errorStatus, 202);
    EXPECT_EQ(screen->errorLbl->text(), "暂无");
}

// The second card's set-default button posts its addressNo as "id" to the default path. A reply
// whose obj.code is "0" counts as success: a fresh list request follows, its isdefault values swap
// the two cards' images, and no alert appears.
TEST_F(AddressManagerVCTest, SetsTheDefaultAndFetchesTheListAgain) {
    open(kTwoAddresses);
    server.replyOnce(kDefaultPath, Reply::text(jsonp(R"({"code":"0","msg":"设置成功","obj":{"code":"0"}})")));
    server.replyOnce(kListPath, Reply::text(jsonp(R"({"code":"0","obj":[{"addressNo":"11","isdefault":"0"},)"
                                                  R"({"addressNo":"12","isdefault":"1"}]})")));
    ASSERT_TRUE(ScreenDriver::tap(card(1).setDefaultAddrBtn.get()));
    ASSERT_TRUE(settledAfter(3));
    const auto requests = server.requests();
    EXPECT_EQ(requests[1].path, kDefaultPath);
    // data() percent-decodes the form's data field, so the id compares as the plain text "12".
    EXPECT_EQ(data(requests[1]), (nlohmann::json{{"id", "12"}}));
    EXPECT_EQ(requests[2].path, kListPath);
    EXPECT_EQ(card(0).defaultImgV->image()->name(), "选择2");
    EXPECT_EQ(card(1).defaultImgV->image()->name(), "选择");
    EXPECT_TRUE(AlertView::shownAlerts().empty());
}

TEST_F(AddressManagerVCTest, RefusedDefaultIsExplainedAndItsAlertFetchesTheListAgain) {
    open(kTwoAddresses);
    // Success is read inside "obj"; the code at the top does not count.
    server.replyOnce(kDefaultPath,
                     Reply::text(jsonp(R"({"code":"0","msg":"地址不存在","obj":{"code":"-1"}})")));
    // With obj.code "-1" the msg appears in an alert tagged kSetDefaultFailedAlertTag. Nothing
    // more is sent until the alert's 确定 button is tapped, and that tap fetches the list.
    ASSERT_TRUE(ScreenDriver::tap(card(0).setDefaultAddrBtn.get()));
    ASSERT_TRUE(settledAfter(2));
    auto alert = AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "地址不存在");
    EXPECT_EQ(alert->tag(), AddressManagerVC::kSetDefaultFailedAlertTag);
    // Two requests: the first list and the refused default, with no list refresh yet.
    EXPECT_EQ(server.requestCount(), 2u);

    server.replyOnce(kListPath, Reply::text(jsonp(kTwoAddresses)));
    ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));
    ASSERT_TRUE(settledAfter(3));
    EXPECT_EQ(server.requests()[2].path, kListPath);
}

// The delete button opens a confirmation alert. 取消 sends nothing. 删除 posts the card's addressNo to
// the delete path and, on success, reports true to the delegate and fetches the list again.
TEST_F(AddressManagerVCTest, DeletesTheTappedCardOnlyAfterConfirmation) {
    auto recorder = std::make_shared<DeleteRecorder>();
    open(kTwoAddresses);
    screen->delegate = recorder;

    ASSERT_TRUE(ScreenDriver::tap(card(1).deleteBtn.get()));
    auto alert = AlertView::frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "确定要删除?");
    EXPECT_EQ(alert->tag(), AddressManagerVC::kDeleteAlertTag);
    ASSERT_TRUE(ScreenDriver::tapAlertButton("取消"));
    loop().runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);

    ASSERT_TRUE(ScreenDriver::tap(card(1).deleteBtn.get()));
    // Queued while the confirmation alert is open but before 删除 is tapped, since that tap sends
    // the delete.
    server.replyOnce(kDeletePath, Reply::text(jsonp(R"({"code":"0","msg":"删除成功","obj":{}})")));
    server.replyOnce(kListPath, Reply::text(jsonp(R"({"code":"0","msg":"暂无","obj":[]})")));
    ASSERT_TRUE(ScreenDriver::tapAlertButton("删除"));
    ASSERT_TRUE(settledAfter(3));
    const auto requests = server.requests();
    EXPECT_EQ(requests[1].path, kDeletePath);
    EXPECT_EQ(data(requests[1]), (nlohmann::json{{"addressNo", "12"}}));
    EXPECT_EQ(requests[2].path, kListPath);
    EXPECT_EQ(recorder->deleted, 1);
    // The refreshed list is empty, so no sections remain and errorStatus is 202, as in the
    // empty-list envelope case.
    EXPECT_EQ(screen->mTableView->numberOfSections(), 0);
    EXPECT_EQ(screen->errorStatus, 202);
}

// Login-needed, refused and HTTP 500 delete replies all send no further list request, count no
// delete and keep both cards. The first two show the error view with 201 or 300. The HTTP 500
// reply shows a 温馨提示 alert instead. Only login-needed presents the login page.
TEST_F(AddressManagerVCTest, RefusedOrFailedDeleteKeepsTheList) {
    const struct {
        const char* name;
        Reply reply;
        bool alert;
        long status;
        bool login;
    } cases[] = {
        {"login needed", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), false, 201,
         true},
        {"refused", Reply::text(jsonp(R"({"code":"-1","msg":"地址不存在"})")), false, 300, false},
        {"server error", Reply::text("x", 500), true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = std::make_shared<DeleteRecorder>();
        const auto before = server.requestCount();
        server.replyOnce(kListPath, Reply::text(jsonp(kTwoAddresses)));
        screen = push<AddressManagerVC>("AddressManagerVC");
        ASSERT_TRUE(settledAfter(before + 1));
        screen->delegate = recorder;
        ASSERT_TRUE(ScreenDriver::tap(card(0).deleteBtn.get()));
        server.replyOnce(kDeletePath, c.reply);
        ASSERT_TRUE(ScreenDriver::tapAlertButton("删除"));
        ASSERT_TRUE(settledAfter(before + 2));
        // The extra idle run gives any list request sent after the reply is read a chance to
        // arrive, so the count check below would see it.
        loop().runUntilIdle();
        EXPECT_EQ(server.requestCount(), before + 2) << "the list is not fetched again";
        EXPECT_EQ(recorder->deleted, 0);
        EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        if (c.alert) {
            ASSERT_NE(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            // The alert is closed so the next case's frontAlert does not find it.
            ScreenDriver::tapAlertButton("确定");
        } else {
            EXPECT_EQ(screen->errorStatus, c.status);
            EXPECT_TRUE(errorShown());
        }
        if (c.login) {
            navigation->dismissViewControllerAnimated(false);
        }
        navigation->popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

// The +新建 bar item opens AddNewAddressVC with addOrEdit 1 and no model. A card's edit button opens
// it with addOrEdit 0 and that card's own model object from dataArray. In both cases the form's
// delegate is this screen.
TEST_F(AddressManagerVCTest, OpensTheFormForANewAddressOrForTheCardsOwnAddress) {
    open(kTwoAddresses);
    ASSERT_TRUE(ScreenDriver::tapBarButtonItem("+新建"));
    loop().runUntilIdle();
    auto form = std::dynamic_pointer_cast<AddNewAddressVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->addOrEdit, 1);
    EXPECT_EQ(form->locationModel, nullptr);
    // delegate is a weak pointer, so lock() yields the screen only while something else still owns
    // it.
    EXPECT_EQ(form->delegate.lock(), std::static_pointer_cast<AddNewAddressVCDelegate>(screen));
    navigation->popViewControllerAnimated(false);
    loop().runUntilIdle();

    ASSERT_TRUE(ScreenDriver::tap(card(1).editBtn.get()));
    loop().runUntilIdle();
    form = std::dynamic_pointer_cast<AddNewAddressVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->addOrEdit, 0);
    EXPECT_EQ(form->locationModel, screen->dataArray[1]);

    // A saved form has the list fetched again.
    server.replyOnce(kListPath, Reply::text(jsonp(kTwoAddresses)));
    // Calls the delegate as the form would after a save; the list screen must answer with another
    // list request.
    form->delegate.lock()->addNewAddressSuccess(true);
    // Only the request count is awaited; the refreshed cards are not checked.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 2; }));
}

}  // namespace
}  // namespace vomo::test
