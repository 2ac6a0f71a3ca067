/*
 * Drives QKO2OSellerHomeInfoVC, the shop information page, end to end. Each test scripts the shop
 * home reply on the fixture's test server and opens the page from the "Second" storyboard for
 * outlet "1004" on the home tab. After the run loop settles, it inspects the table, its cells and
 * whatever the page pushed or presented. The reply decides the sections: a header, an optional tag
 * row and the information block, or else nothing at all or an error view. closePage returns the
 * home stack to its root so that a loop of cases can reopen the page.
 */
#include "app/Shop/QKO2OSellerHomeInfoVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell1.h"
#include "app/Shop/QKO2OSellerHomeInfoVCCell2.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopHomeFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using ui::ScreenDriver;
using vomo::QKO2OSellerHomeInfoVC;
using Reply = vomo::test::TestServer::Reply;

class QKO2OSellerHomeInfoVCTest : public vomo::test::ShopHomeFixture {
  protected:
    // Settles first, so replies and transitions the test started finish before the page is
    // released and the fixture tears down.
    void TearDown() override {
        EXPECT_TRUE(settle());
        page.reset();
        ShopHomeFixture::TearDown();
    }

    /// The shop home reply of a shop with the given tags, and other fields of "outletInfo" changed.
    static json shopInfo(const json& tags = json::array(), const json& changes = json::object()) {
        // Starts from the fixture's home reply with one period, 07:00 to 23:00, and a fixed
        // address. Each change then sets an outletInfo key, and a null value erases the key so
        // that absent fields can be tested.
        auto reply = shopHome(json::array({{{"timeStart", "07:00"}, {"timeOver", "23:00"}}}), tags);
        reply["obj"]["outletInfo"]["fullAddress"] = "海南省海口市龙华区国贸大道1号";
        for (const auto& [key, value] : changes.items()) {
            if (value.is_null()) {
                reply["obj"]["outletInfo"].erase(key);
            } else {
                reply["obj"]["outletInfo"][key] = value;
            }
        }
        return reply;
    }

    /// Opens the information page of shop "1004" on the home tab, the server answering `reply`.
    void openPage(const Reply& reply) {
        // The tab bar is built once per test, and later calls reuse it.
        if (!tabs) {
            showTabs();
        }
        // Registered before the push, so the load the page sends finds this reply.
        server.reply(kShopHomePath, reply);
        page = std::dynamic_pointer_cast<QKO2OSellerHomeInfoVC>(
            ui::Storyboard::storyboardWithName("Second")->instantiateViewControllerWithIdentifier(
                "QKO2OSellerHomeInfoVC"));
        ASSERT_NE(page, nullptr);
        page->outletId = "1004";
        homeStack->pushViewController(page, false);
        ASSERT_TRUE(settle());
    }
    // A json body is wrapped by the fixture's jsonp before it is served.
    void openPage(const json& reply) { openPage(jsonp(reply)); }
    void closePage() {
        // A sign-in or chat screen left presented by a case is dismissed before the pop, so the
        // next case starts with nothing in front of the home stack.
        if (tabs->presentedViewController()) {
            tabs->dismissViewControllerAnimated(false);
        }
        homeStack->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }

    // Only text-mode HUDs on the page's view count as toasts.
    std::vector<std::string> pageToasts() const {
        std::vector<std::string> out;
        for (const auto& view : page->view()->subviews()) {
            auto hud = std::dynamic_pointer_cast<ui::ProgressHud>(view);
            if (hud && hud->mode() == ui::ProgressHud::Mode::Text) {
                out.push_back(hud->labelText());
            }
        }
        return out;
    }
    std::string headerText(long section) const {
        auto header = page->mTableView->headerView(section);
        // Section 0 has no header label, so a missing header or one without subviews reads as
        // empty text.
        if (!header || header->subviews().empty()) {
            return "";
        }
        auto* label = dynamic_cast<ui::Label*>(header->subviews().front().get());
        return label ? label->text() : "";
    }
    std::shared_ptr<vomo::QKO2OSellerHomeInfoVCCell2> infoCell() const {
        // The information block is row 0 of the last section, whether or not the tag section
        // exists.
        return std::dynamic_pointer_cast<vomo::QKO2OSellerHomeInfoVCCell2>(
            page->mTableView->cellForRowAtIndexPath(IndexPath{page->mTableView->numberOfSections() - 1, 0}));
    }
    ui::Button& infoButton(long tag) const {
        return static_cast<ui::Button&>(*infoCell()->contentView().viewWithTag(tag));
    }
    ui::ViewController* top() const { return homeStack->topViewController().get(); }
    // True only when a presented navigation controller has the fixture's sign-in page on top.
    bool loginPresented() const {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
        return presented &&
               std::dynamic_pointer_cast<vomo::test::FakeShopSignIn>(presented->topViewController());
    }

    std::shared_ptr<QKO2OSellerHomeInfoVC> page;
};

TEST_F(QKO2OSellerHomeInfoVCTest, AShopWithThreeTags) {
    const json tags = {{{"type", 0}, {"words", "满29.00元免配送费"}},
                       {{"type", 1}, {"words", "新店开业"}},
                       {{"type", 2}, {"words", "部分商品限时特价，每人限购"}}};
    auto reply = shopInfo(tags);
    reply["code"] = "7";  // the shop is read whatever the code says
    openPage(reply);
    // Exactly one load is sent, with the page's outletId as a form field.
    ASSERT_EQ(requestsTo(kShopHomePath).size(), 1u);
    EXPECT_EQ(requestsTo(kShopHomePath)[0].form()["outletId"], "1004");
    auto& table = *page->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    // The row heights are 90 for the header cell and 114 for the three-tag row. The information
    // block is 160: a 40-point consult row plus three 40-point rows.
    EXPECT_EQ(table.heightForRow(IndexPath{0, 0}), 90);
    EXPECT_EQ(table.heightForRow(IndexPath{1, 0}), 114);
    EXPECT_EQ(table.heightForRow(IndexPath{2, 0}), 160);
    // The first header and the last footer stay positive but below 1e-300.
    EXPECT_LT(table.heightForHeader(0), 1e-300);
    EXPECT_GT(table.heightForHeader(0), 0);
    EXPECT_EQ(table.heightForHeader(1), 40);
    EXPECT_EQ(table.heightForHeader(2), 40);
    EXPECT_EQ(headerText(0), "");
    EXPECT_EQ(headerText(1), "门店活动");
    EXPECT_EQ(headerText(2), "门店信息");
    EXPECT_LT(table.heightForFooter(2), 1e-300);

    auto header =
        std::dynamic_pointer_cast<vomo::SellerHeaderCell>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->sellerName->text(), "青禾超市");
    EXPECT_EQ(header->salesVolumeOfMonthLab->text(), "月售128单");
    EXPECT_EQ(header->imgView->imageAddress, std::string(kImageBase) + "shop/S1.png");
    // The header cell's own consult buttons are not visible on this page.
    EXPECT_FALSE(header->onlineAdviceBtn->isVisible());
    EXPECT_FALSE(header->telephoneAdviceBtn->isVisible());
    auto tagsCell = std::dynamic_pointer_cast<vomo::QKO2OSellerHomeInfoVCCell1>(
        table.cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(tagsCell, nullptr);
    EXPECT_EQ(tagsCell->dataArray(), tags);
    EXPECT_EQ(infoCell()->mModel(), page->merchantModel);
    // Both ids come from the reply, "S1" and "kf_S1", not from the requested outlet "1004".
    EXPECT_EQ(page->outletIdStr, "S1");
    EXPECT_EQ(page->xnSettingIdStr, "kf_S1");
    ASSERT_TRUE(page->merchantModel->businessTimes.has_value());
    EXPECT_EQ(page->merchantModel->businessTimes->timeOver, "23:00");
    EXPECT_TRUE(ScreenDriver::findViewByText("服务时间: 07:00-23:00"));
    EXPECT_TRUE(ScreenDriver::findViewByText("地址: 海南省海口市龙华区国贸大道1号"));
}

TEST_F(QKO2OSellerHomeInfoVCTest, WithoutTagsTheInformationFollowsTheHeader) {
    struct Case {
        const char* name;
        json setting;  // null: absent
        json telephone;
        double height;
    };
    // One channel missing and the other empty counts as no channel: the block then starts at its top, and a
    // taller row would leave a blank band under it.
    const std::vector<Case> cases = {
        {"both", "kf", "0898-1", 160},          {"chat only", "kf", nullptr, 160},
        {"phone only", "", "0898-1", 160},      {"both empty", "", "", 120},
        {"both absent", nullptr, nullptr, 120}, {"absent and empty", nullptr, "", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(shopInfo(json::array(), {{"xnSettingId", c.setting}, {"telephone", c.telephone}}));
        ASSERT_EQ(page->mTableView->numberOfSections(), 2);
        EXPECT_EQ(headerText(1), "门店信息");
        // "phone only" has an empty chat id but a phone, so the consult row stays and the row is
        // 40 + 3 × 40 = 160. "absent and empty" has neither, so the row drops to 120.
        EXPECT_EQ(page->mTableView->heightForRow(IndexPath{1, 0}), c.height);
        closePage();
    }
}

TEST_F(QKO2OSellerHomeInfoVCTest, RepliesWithoutAShop) {
    // A closed connection gives no sections and a single text toast, and the error view stays
    // hidden.
    openPage(Reply::closed());
    EXPECT_EQ(page->mTableView->numberOfSections(), 0);
    EXPECT_EQ(pageToasts().size(), 1u);
    EXPECT_FALSE(page->errorTipView->isVisible());
    closePage();

    // A successful reply without outletInfo builds nothing and shows nothing: no toast, no error
    // view and no merchant model.
    openPage(json{{"code", "0"}, {"obj", {{"banners", json::array()}}}});
    EXPECT_EQ(page->mTableView->numberOfSections(), 0);
    EXPECT_TRUE(pageToasts().empty());
    EXPECT_FALSE(page->errorTipView->isVisible());
    EXPECT_EQ(page->merchantModel, nullptr);
    closePage();

    // A null body inside the wrapper is the one case that shows the error view. It has status 202
    // and a button that leads to the goods list.
    openPage(Reply::text("0(null)"));
    EXPECT_EQ(page->mTableView->numberOfSections(), 0);
    EXPECT_TRUE(page->errorTipView->isVisible());
    EXPECT_EQ(page->errorLbl->text(), "该门店未配置首页");
    EXPECT_EQ(page->errorBtn->currentTitle(), "全部商品");
    EXPECT_EQ(page->errorStatus, 202);
    // The error button pushes the goods list for the same outlet, asking for all goods.
    ASSERT_TRUE(ScreenDriver::tap(page->errorBtn.get()));
    loop().runUntilIdle();
    auto* list = dynamic_cast<vomo::SellerGoodsListVC*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->outletId, "1004");
    EXPECT_EQ(list->handelRequestGoodsType, vomo::GoodsListAllGoods);
}

TEST_F(QKO2OSellerHomeInfoVCTest, OnlyTheLimitedPurchaseTagOpensAPage) {
    // The three tags sit at buttons 13000 to 13002 in list order. Only the type 2 tag, at 13001,
    // opens anything.
    openPage(shopInfo({{{"type", 1}, {"words", "新店开业"}},
                       {{"type", 2}, {"words", "部分商品限时特价，每人限购"}},
                       {{"type", 3}, {"words", "满100.00元减10.00元"}}}));
    auto cell = page->mTableView->cellForRowAtIndexPath(IndexPath{1, 0});
    // The type 1 and type 3 tags leave the information page on top of the home stack.
    for (long tag : {13000L, 13002L}) {
        ASSERT_TRUE(ScreenDriver::tap(cell->contentView().viewWithTag(tag))) << tag;
        loop().runUntilIdle();
        EXPECT_EQ(top(), page.get()) << tag;
    }
    ASSERT_TRUE(ScreenDriver::tap(cell->contentView().viewWithTag(13001)));
    loop().runUntilIdle();
    auto* limited = dynamic_cast<vomo::NearbyShopGoodsVC*>(top());
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->shopId, "1004");
}

TEST_F(QKO2OSellerHomeInfoVCTest, OnlineConsult) {
    auto& chat = platform::services::ChatService::shared();
    // The chat SDK and the record endpoint are set up once for all cases, so only the login flag
    // and the chat id vary.
    chat.initSDKWithSiteId("site", "key");
    server.reply(kChatRecordPath, jsonp({{"code", "0"}, {"msg", "记录成功"}}));
    struct Case {
        const char* name;
        json setting;
        bool loggedIn;
        std::string outcome;  // "nothing", "login" or "chat"
    };
    const std::vector<Case> cases = {{"no setting", "", true, "nothing"},
                                     {"logged out", "kf_S1", false, "login"},
                                     {"both", "kf_S1", true, "chat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Login state and user details are stored before the page opens; the chat login later
        // reports the stored "u42".
        defaults().setBool(c.loggedIn, "UserHasLogin");
        defaults().setObject(json("u42"), "UserId");
        defaults().setObject(json("李青禾"), "UserName");
        // Only the telephone keeps the consult row when there is no chat, so the button is tapped in code.
        openPage(shopInfo(json::array(), {{"xnSettingId", c.setting}}));
        // Counted before the tap, so each case checks only the record requests it caused.
        const auto records = requestsTo(kChatRecordPath).size();
        page->sellerHomeInfoVCCell2BtnClick(infoButton(vomo::QKO2OSellerHomeInfoVCCell2::kOnlineConsultTag),
                                            page->merchantModel);
        ASSERT_TRUE(settle());
        // An empty chat id does nothing. A logged-out user gets the sign-in page instead of chat.
        // A logged-in user gets the chat screen and one record request.
        EXPECT_EQ(loginPresented(), c.outcome == "login");
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
        auto chatScreen = presented ? std::dynamic_pointer_cast<platform::services::ChatViewController>(
                                          presented->topViewController())
                                    : nullptr;
        EXPECT_EQ(chatScreen != nullptr, c.outcome == "chat");
        EXPECT_EQ(requestsTo(kChatRecordPath).size(), records + (c.outcome == "chat" ? 1 : 0));
        if (chatScreen) {
            EXPECT_EQ(chatScreen->settingId, "kf_S1");
            EXPECT_EQ(chatScreen->pageTitle, "门店首页");
            EXPECT_FALSE(chatScreen->pushOrPresent);
            ASSERT_TRUE(chat.currentLogin().has_value());
            EXPECT_EQ(chat.currentLogin()->userId, "u42");
            // The record carries the reply's shop and chat ids, and its message is the only toast.
            EXPECT_EQ(dataOf(requestsTo(kChatRecordPath).back()),
                      (json{{"shopId", "S1"}, {"xnSettingId", "kf_S1"}}));
            EXPECT_EQ(pageToasts(), std::vector<std::string>{"记录成功"});
        }
        closePage();
    }
}

TEST_F(QKO2OSellerHomeInfoVCTest, ThePhoneAlertDialsOnlyOnCall) {
    openPage(shopInfo());
    // The cancel button, at index 1, is tapped first and then the call button, at index 0. The
    // alert is reopened each time by tapping the phone text.
    for (long button : {1L, 0L}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(ScreenDriver::tapText("电话咨询"));
        auto alert = ui::AlertView::frontAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "0898-66001001");
        EXPECT_FALSE(alert->message().has_value());
        EXPECT_EQ(alert->tag(), 1001);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "呼叫");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
        ASSERT_TRUE(alert->tapButtonAtIndex(button));
    }
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
              std::vector<std::string>{"tel://0898-66001001"});
}

TEST_F(QKO2OSellerHomeInfoVCTest, TheLicenceOpensTheWebPageWithItsAddress) {
    struct Case {
        json address;
        std::optional<std::string> opened;
    };
    // A relative path gets the image base prepended, and http and https addresses pass through
    // unchanged. An empty or missing address opens no page.
    const std::vector<Case> cases = {
        {"licence/1004.png", std::string(kImageBase) + "licence/1004.png"},
        {"http://cdn.example/licence.png", "http://cdn.example/licence.png"},
        {"https://cdn.example/licence.png", "https://cdn.example/licence.png"},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.dump());
        openPage(shopInfo(json::array(), {{"businessLicenseUrl", c.address}}));
        ASSERT_TRUE(ScreenDriver::tapText("门店营业执照"));
        loop().runUntilIdle();
        auto* web = dynamic_cast<vomo::GoodsTuwenDetailVC*>(top());
        EXPECT_EQ(web != nullptr, c.opened.has_value());
        // The web page gets the address as its htmlString, with pushFromWhere 0 and an empty
        // title.
        if (web != nullptr && c.opened) {
            EXPECT_EQ(web->htmlString, *c.opened);
            EXPECT_EQ(web->pushFromWhere, 0);
            EXPECT_EQ(web->titileStr, "");
        }
        closePage();
    }
}

}  // namespace
