/*
 * Tests the form that adds a delivery address or edits a saved one. It checks the picked place,
 * the detail, the name and the phone, and shows a tagged alert for the first field that fails. The
 * save goes to the add or update path only after the keyboard is down. The fixture keeps the form
 * in `form`, counts the delegate's successes in `recorder` and the "UserAddNewAddressSuccess"
 * notifications in `posts`, and counts saves from the server's recorded requests. A successful
 * save pops back to the fixture's root; a refused one leaves the form open with its error view.
 */
#include "app/Location/AddNewAddressVC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Location/AddNewAddressCell1.h"
#include "app/Location/AddNewAddressCell2.h"
#include "app/Location/AddNewAddressVCDelegate.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/Location/AddressScreenFixture.h"

namespace vomo::test {
namespace {

using platform::ui::AlertView;
using platform::ui::ScreenDriver;

constexpr const char* kAddPath = "/dezi/member/savememberaddress.ihtml";
constexpr const char* kEditPath = "/dezi/member/updatememberaddress.ihtml";
// A success reply: code "0", a message and the new address number.
constexpr const char* kSaved = R"({"code":"0","msg":"保存成功","obj":{"addressNo":"21"}})";

// Counts only the delegate calls that report success.
struct SaveRecorder : AddNewAddressVCDelegate {
    int saved = 0;
    void addNewAddressSuccess(bool yes) override { saved += yes ? 1 : 0; }
};

// A map point as the place picker hands it over. Only its name, region and coordinates reach the
// request; address and streetName are not sent.
std::shared_ptr<LocationModel> pickedPlace() {
    auto place = std::make_shared<LocationModel>();
    place->province = "海南省";
    place->city = "海口市";
    place->district = "龙华区";
    place->streetName = "国贸路";
    place->name = "国贸大厦";
    place->address = "国贸路1号";
    place->latitude = 20.03;
    place->longitude = 110.34;
    return place;
}

// A saved address for edit cases; the text given is split at its first space into the place label
// and the detail field. addressNo goes back with the save, and isdefault is not sent.
std::shared_ptr<LocationModel> savedAddress(const std::string& address) {
    auto saved = std::make_shared<LocationModel>();
    saved->addressNo = "11";
    saved->address = address;
    saved->realName = "张三";
    saved->cellphone = "13800138000";
    saved->province = "海南省";
    saved->city = "海口市";
    saved->district = "美兰区";
    saved->isdefault = "1";
    saved->latitude = 20.05;
    saved->longitude = 110.32;
    return saved;
}

// How the form writes a coordinate: rounded to float, then printed with %f to six decimals. For
// example, 20.03 becomes "20.030001" and 110.34 becomes "110.339996".
std::string single(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(static_cast<float>(value)));
    return buffer;
}

class AddNewAddressVCTest : public AddressScreenFixture {
  protected:
    void SetUp() override {
        AddressScreenFixture::SetUp();
        // Counts each new-address notification; the token is kept for the fixture's lifetime.
        announced = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "UserAddNewAddressSuccess", nullptr,
            [this](const platform::foundation::Notification&) { ++posts; });
    }

    /// The form pushed over a screen that stands for its owner; `edited` null opens it for a new address.
    std::shared_ptr<AddNewAddressVC> open(std::shared_ptr<LocationModel> edited = nullptr) {
        auto screen = std::dynamic_pointer_cast<AddNewAddressVC>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "AddNewAddressVC"));
        EXPECT_NE(screen, nullptr);
        // addOrEdit is 0 when editing a saved address and 1 for a new one; edited also becomes the
        // form's model.
        screen->addOrEdit = edited ? 0 : 1;
        screen->locationModel = edited;
        screen->delegate = recorder;
        navigation->pushViewController(screen, false);
        loop().runUntilIdle();
        // Kept in `form` for the row and field helpers below.
        form = screen;
        return screen;
    }
    AddNewAddressCell1& placeRow() {
        // Row 0 holds the place label and detail field, and rows 1 and 2 hold the name and phone.
        // A cell of another type makes the reference dynamic_cast throw std::bad_cast.
        return dynamic_cast<AddNewAddressCell1&>(*form->mTableView->cellForRowAtIndexPath({0, 0}));
    }
    platform::ui::TextField& nameField() {
        return *dynamic_cast<AddNewAddressCell2&>(*form->mTableView->cellForRowAtIndexPath({0, 1})).nameTF;
    }
    platform::ui::TextField& phoneField() {
        return *dynamic_cast<AddNewAddressCell2&>(*form->mTableView->cellForRowAtIndexPath({0, 2})).phoneTF;
    }
    /// Types the three texts, each field taking over from the last, so the keyboard stays up.
    void fill(const std::string& detail, const std::string& name, const std::string& phone) {
        // A failed ASSERT here returns from fill() only; the calling test carries on.
        ASSERT_TRUE(ScreenDriver::typeInto(placeRow().addressTF.get(), detail));
        ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), name));
        ASSERT_TRUE(ScreenDriver::typeInto(&phoneField(), phone));
    }
    // The progress HUD over the form stands for a save in flight.
    bool sending() { return platform::ui::ProgressHud::HUDForView(*form->view()) != nullptr; }
    /// Taps "保存" and lets the keyboard go down.
    void tapSave() {
        ASSERT_TRUE(ScreenDriver::tapText("保存"));
        loop().runUntilIdle();
    }
    std::size_t saves() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            // Counts requests to either save path, add or update, among all the server has
            // recorded.
            count += request.path == kAddPath || request.path == kEditPath ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<SaveRecorder> recorder = std::make_shared<SaveRecorder>();
    std::shared_ptr<AddNewAddressVC> form;
    int posts = 0;
    platform::foundation::NotificationCenter::Token announced;
};

TEST_F(AddNewAddressVCTest, ChecksTheFormBeforeSending) {
    const struct {
        const char* name;
        bool picked;
        const char* detail;
        const char* contact;
        const char* phone;
        const char* message;  // null: the form passes
    } cases[] = {
        {"no place picked", false, "18楼", "张三", "13800138000", "请检查地址"},
        {"empty name", true, "18楼", "", "13800138000", "请填写收货人姓名"},
        {"name of blanks", true, "18楼", "   ", "13800138000", "收货人姓名不能只输入空格"},
        {"name of a full-width blank", true, "18楼", "\u3000", "13800138000", "收货人姓名不能只输入空格"},
        {"empty detail", true, "", "张三", "13800138000", "详细地址不能只输入空格"},
        {"detail of blanks and a line break", true, " \n ", "张三", "13800138000", "详细地址不能只输入空格"},
        {"empty phone", true, "18楼", "张三", "", "请填写收货人电话"},
        {"phone of 10", true, "18楼", "张三", "1380013800", "请正确填写收货人手机号"},
        {"phone of 12", true, "18楼", "张三", "138001380000", "请正确填写收货人手机号"},
        {"11 characters of any kind", true, "18楼", "张三", "+8613800138", nullptr},
    };
    // "+8613800138" passes, so the phone check counts 11 characters, not digits. The no-place case
    // has every other field valid, so the place is checked first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.clearRequests();
        // Each case queues one success reply and opens a new form; a failed case pops back to the
        // root, and a passing save leaves on its success.
        server.replyOnce(kAddPath, Reply::text(jsonp(kSaved)));
        open();
        if (c.picked) {
            form->selectAddressByMapPoiCellClick(pickedPlace());
        }
        fill(c.detail, c.contact, c.phone);
        tapSave();
        if (c.message != nullptr) {
            auto alert = AlertView::frontAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), c.message);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "知道了");
            EXPECT_EQ(alert->tag(), AddNewAddressVC::kInvalidFieldAlertTag);
            EXPECT_FALSE(sending());
            ASSERT_TRUE(ScreenDriver::tapAlertButton("知道了"));
            navigation->popToRootViewControllerAnimated(false);
        } else {
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
            ASSERT_TRUE(settled(*form->view(), 1));
            // The phone is sent exactly as typed.
            EXPECT_EQ(data(server.lastRequest())["cellphone"], c.phone);
        }
        loop().runUntilIdle();
        // A refused form sends nothing; a passing one sends exactly once.
        EXPECT_EQ(saves(), c.message ? 0u : 1u);
    }
}

TEST_F(AddNewAddressVCTest, SavingWithTheKeyboardUpSendsOnceAfterItHasGoneDown) {
    // The reply is held back so the HUD stays up until releaseHeld; its code "-1" ends as a
    // refusal with status 300.
    server.reply(kAddPath, Reply::heldBack(Reply::text(jsonp(R"({"code":"-1","msg":"稍后再试"})"))));
    open();
    form->selectAddressByMapPoiCellClick(pickedPlace());
    fill("18楼", "张三", "13800138000");
    ASSERT_TRUE(platform::ui::Keyboard::shared().isVisible());

    ASSERT_TRUE(ScreenDriver::tapText("保存"));
    EXPECT_FALSE(sending()) << "nothing goes out while the keyboard is still going down";
    loop().runUntilIdle();
    EXPECT_TRUE(sending());
    ASSERT_TRUE(runUntil([&] { return saves() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(settled(*form->view(), 1));

    // Later keyboard rounds send nothing more.
    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), "丰"));
    form->view()->endEditing(true);
    loop().runUntilIdle();
    EXPECT_FALSE(sending());
    EXPECT_EQ(saves(), 1u);
    // The name typed afterwards was never sent; the one request still carries "张三".
    EXPECT_EQ(data(server.lastRequest())["realName"], "张三");
    EXPECT_EQ(form->errorStatus, 300);
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(AddNewAddressVCTest, AFailedCheckThenAnEditSendsNothingUntilTheNextTapAndThenOnce) {
    server.reply(kAddPath, Reply::text(jsonp(kSaved)));
    open();
    form->selectAddressByMapPoiCellClick(pickedPlace());
    // The empty name fails the check, and the alert's button closes it.
    fill("18楼", "", "13800138000");
    tapSave();
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->message(), "请填写收货人姓名");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("知道了"));

    // Fixing the name and letting the keyboard go down must not send anything by itself.
    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), "张三"));
    form->view()->endEditing(true);
    loop().runUntilIdle();
    EXPECT_FALSE(sending()) << "the keyboard going down is no tap on 保存";

    // Typing nothing into the phone field focuses it with its text unchanged, so Save is tapped
    // with the keyboard up.
    ASSERT_TRUE(ScreenDriver::typeInto(&phoneField(), ""));
    tapSave();
    ASSERT_TRUE(settled(*form->view(), 1));
    loop().runUntilIdle();
    EXPECT_EQ(saves(), 1u);
}

TEST_F(AddNewAddressVCTest, AfterAFailedRequestOneTapSendsOnceEvenWithTheKeyboardUp) {
    // The first save meets a closed connection and its alert offers "确定"; later saves get a
    // refusal.
    server.replyOnce(kAddPath, Reply::closed());
    server.reply(kAddPath, Reply::text(jsonp(R"({"code":"-1","msg":"稍后再试"})")));
    open();
    form->selectAddressByMapPoiCellClick(pickedPlace());
    fill("18楼", "张三", "13800138000");
    tapSave();
    ASSERT_TRUE(settled(*form->view(), 1));
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), "确定");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));

    // A blank name typed after the failure is still refused, at once.
    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), ""));
    // typeInto with an empty string focuses the name field and clear() empties it, so the next
    // text replaces the old name instead of adding to it.
    nameField().clear();
    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), " "));
    ASSERT_TRUE(ScreenDriver::tapText("保存"));
    loop().runUntilIdle();
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->message(), "收货人姓名不能只输入空格");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("知道了"));
    EXPECT_EQ(saves(), 1u);

    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), ""));
    nameField().clear();
    ASSERT_TRUE(ScreenDriver::typeInto(&nameField(), "李四"));
    ASSERT_TRUE(ScreenDriver::tapText("保存"));
    // After a failed request the keyboard no longer defers the save: the HUD is up before the loop
    // runs.
    EXPECT_TRUE(sending()) << "after a failed request the save goes out at once";
    loop().runUntilIdle();
    ASSERT_TRUE(settled(*form->view(), 2));
    loop().runUntilIdle();
    // Two saves: the failed one and "李四"; the refused blank name sent nothing in between.
    EXPECT_EQ(saves(), 2u);
    EXPECT_EQ(data(server.lastRequest())["realName"], "李四");
}

TEST_F(AddNewAddressVCTest, AddSendsThePickedPlaceAndAnnouncesTheNewAddress) {
    server.reply(kAddPath, Reply::text(jsonp(kSaved)));
    open();
    form->selectAddressByMapPoiCellClick(pickedPlace());
    EXPECT_EQ(placeRow().addressLbl->text(), "国贸大厦");
    fill("18楼 A座", "张三", "13800138000");
    tapSave();
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == root; }));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.path, kAddPath);
    // The address is the place's name, a space, then the detail; lat and lng go out as single()
    // strings, not numbers.
    EXPECT_EQ(data(request), (nlohmann::json{{"province", "海南省"},
                                             {"city", "海口市"},
                                             {"district", "龙华区"},
                                             {"address", "国贸大厦 18楼 A座"},
                                             {"realName", "张三"},
                                             {"cellphone", "13800138000"},
                                             {"lat", single(20.03)},
                                             {"lng", single(110.34)}}));
    EXPECT_EQ(recorder->saved, 1);
    EXPECT_EQ(posts, 1);
}

TEST_F(AddNewAddressVCTest, EditShowsTheSavedAddressSplitAtItsFirstSpaceAndSendsItBack) {
    // A numeric code 0 is also taken as success.
    server.reply(kEditPath, Reply::text(jsonp(R"({"code":0,"msg":"保存成功","obj":{}})")));
    open(savedAddress("国贸大厦 18楼 A座"));
    // The saved text splits at its first space: "国贸大厦" goes to the label and "18楼 A座" to the
    // detail field.
    EXPECT_EQ(placeRow().addressLbl->text(), "国贸大厦");
    EXPECT_EQ(placeRow().addressTF->text(), "18楼 A座");
    EXPECT_EQ(nameField().text(), "张三");
    EXPECT_EQ(phoneField().text(), "13800138000");

    tapSave();
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == root; }));
    // The body adds addressNo, and 20.05 and 110.32 pass through float to "20.049999" and
    // "110.320000".
    EXPECT_EQ(data(server.lastRequest()), (nlohmann::json{{"addressNo", "11"},
                                                          {"province", "海南省"},
                                                          {"city", "海口市"},
                                                          {"district", "美兰区"},
                                                          {"address", "国贸大厦 18楼 A座"},
                                                          {"realName", "张三"},
                                                          {"cellphone", "13800138000"},
                                                          {"lat", "20.049999"},
                                                          {"lng", "110.320000"}}));
    EXPECT_EQ(recorder->saved, 1);
    EXPECT_EQ(posts, 1);
}

TEST_F(AddNewAddressVCTest, EditWithANewPlaceSendsThePlacesRegionAndPoint) {
    server.reply(kEditPath, Reply::text(jsonp(R"({"code":"0","obj":{}})")));
    open(savedAddress("金贸中路 8号"));
    // Picking a place replaces the part before the first space, the region and the point: "金贸中路
    // 8号" goes out as "国贸大厦 8号", with 龙华区 and the place's coordinates.
    form->selectAddressByMapPoiCellClick(pickedPlace());
    EXPECT_EQ(placeRow().addressLbl->text(), "国贸大厦");
    tapSave();
    ASSERT_TRUE(settled(*form->view(), 1));
    const auto sent = data(server.lastRequest());
    EXPECT_EQ(sent["address"], "国贸大厦 8号");
    EXPECT_EQ(sent["district"], "龙华区");
    EXPECT_EQ(sent["lat"], "20.030001");
    EXPECT_EQ(sent["lng"], "110.339996");
}

TEST_F(AddNewAddressVCTest, EditOfAnAddressWithoutASpaceNeedsADetail) {
    // With no space, the whole text is the place label and the detail is empty, so saving is
    // refused before any request.
    open(savedAddress("国贸大厦"));
    EXPECT_EQ(placeRow().addressLbl->text(), "国贸大厦");
    EXPECT_EQ(placeRow().addressTF->text(), "");
    tapSave();
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->message(), "详细地址不能只输入空格");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("知道了"));
    EXPECT_EQ(saves(), 0u);
}

TEST_F(AddNewAddressVCTest, RefusedSavesKeepTheFormOpen) {
    // "onlogin" gives status 201 with a "登录" button; there is no notification or delegate call,
    // and the form stays.
    server.replyOnce(kEditPath, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")));
    open(savedAddress("国贸大厦 18楼"));
    tapSave();
    ASSERT_TRUE(settled(*form->view(), 1));
    EXPECT_EQ(form->errorStatus, 201);
    EXPECT_EQ(form->errorBtn->currentTitle(), "登录");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(recorder->saved, 0);
    EXPECT_EQ(navigation->topViewController(), form);
    // A login success notification hides the error view.
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                                   {{"LoginOrLogout", "loginsuccess"}});
    EXPECT_TRUE(form->errorTipView->isHidden());

    // A server refusal offers "重新加载", which sends the same save again.
    server.replyOnce(kEditPath, Reply::text(jsonp(R"({"code":"-1","msg":"地址不存在"})")));
    tapSave();
    ASSERT_TRUE(settled(*form->view(), 2));
    // The error label shows the server's msg.
    EXPECT_EQ(form->errorLbl->text(), "地址不存在");
    server.replyOnce(kEditPath, Reply::text(jsonp(kSaved)));
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(runUntil([&] { return navigation->topViewController() == root; }));
    // Three saves: the login refusal, the "-1" refusal and the reload. The reload repeats the
    // second body exactly, and only its success notifies.
    EXPECT_EQ(saves(), 3u);
    const auto requests = server.requests();
    EXPECT_EQ(data(requests[2]), data(requests[1]));
    EXPECT_EQ(posts, 1);
}

}  // namespace
}  // namespace vomo::test
