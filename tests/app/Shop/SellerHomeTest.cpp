/*
 * Tests the shop home request and the top of the screen. errorTipsHandle turns reply codes and
 * failures into the error view, the errorStatus value and the cart toolbar parts. Other cases
 * cover the rows and heights of table section 0, the header cell's texts, what the error button
 * does for each status, and reloads after a login notification or a pull-down. The fixture helpers
 * read cells from section 0 and check whether a sign-in screen is presented.
 */
#include "app/Shop/SellerHome.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Shop/HomeGoodsHeaderCell3.h"
#include "app/Shop/QKO2OSellerHomeBannerCell.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/Shop/ShopHomeFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;

class SellerHomeTest : public vomo::test::ShopHomeFixture {
  protected:
    // Row 0 of section 0 is the shop's header cell.
    std::shared_ptr<vomo::SellerHeaderCell> headerCell() const {
        return std::dynamic_pointer_cast<vomo::SellerHeaderCell>(
            screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    }
    std::vector<std::string> sectionZeroClasses() const {
        std::vector<std::string> out;
        for (long row = 0; row < screen->mTableView->numberOfRowsInSection(0); ++row) {
            out.push_back(screen->mTableView->cellForRowAtIndexPath(IndexPath{0, row})->className());
        }
        return out;
    }
    std::vector<double> sectionZeroHeights() const {
        std::vector<double> out;
        for (long row = 0; row < screen->mTableView->numberOfRowsInSection(0); ++row) {
            out.push_back(screen->mTableView->heightForRow(IndexPath{0, row}));
        }
        return out;
    }
    // Toolbar parts are looked up by the tag constants on SellerHome.
    bool partShown(long tag) const { return !screen->toolbarPart(tag)->isHidden(); }
    std::string partText(long tag) const {
        // Reads the text of a part that is a label, such as the cart badge and amount.
        return static_cast<platform::ui::Label*>(screen->toolbarPart(tag))->text();
    }
    bool loginPresented() const {
        // The sign-in screen is presented modally on the tabs inside a navigation controller.
        auto presented =
            std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->presentedViewController());
        return presented &&
               std::dynamic_pointer_cast<vomo::test::FakeShopSignIn>(presented->topViewController());
    }
};

TEST_F(SellerHomeTest, ReplyReaderTable) {
    struct Case {
        const char* name;
        std::optional<json> reply;  // none: the request failed
        bool errorShown;
        long status;
        std::string button;
        std::string label;
        bool badgeShown;
        bool amountShown;
        bool login;
        std::string alert;
    };
    // Each row gives the reply, or a failed request, and what errorTipsHandle should leave. The
    // columns are: error view shown, errorStatus, button title and label when the status is not 0,
    // cart badge and amount shown, sign-in presented, and the alert as "title|message|button".
    // Code "1" gives 201 and 登录, hides both cart figures and presents the sign-in. A failure gives
    // 300 with the error's message. Code 0 with cart figures hides the error view and leaves the
    // status at 0.
    const std::vector<Case> cases = {
        {"20001", json{{"code", 20001}, {"msg", "该门店首页未开放"}}, true, 202, "全部商品",
         "该门店首页未开放", true, true, false, ""},
        {"login", json{{"code", "1"}, {"msg", "请先登录"}}, true, 201, "登录", "请先登录", false, false, true,
         ""},
        {"no reply", std::nullopt, true, 300, "重新加载", "网络不给力", true, true, false, ""},
        {"-1", json{{"code", "-1"}, {"msg", "门店已关闭"}}, true, 202, "重新加载", "门店已关闭", true, true,
         false, ""},
        {"not on shelf", json{{"code", -1}, {"msg", "没有上架"}}, false, 202, "重新加载", "没有上架", true,
         true, false, "温馨提示|没有上架|知道了"},
        {"empty obj", json{{"code", "0"}, {"obj", json::object()}}, true, 202, "重新加载", "没有数据", true,
         true, false, ""},
        {"cart figures", json{{"code", 0}, {"obj", {{"priceTotalApp", "36.50"}, {"prodQuantityApp", 4}}}},
         false, 0, "", "", true, true, false, ""},
        {"another code", json{{"code", "7"}, {"msg", "x"}}, false, 0, "", "", true, true, false, ""},
    };
    server.reply(kShopHomePath, jsonp(shopHome()));
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: no alert recorded, status 0, both cart figures,
        // the checkout button and the error view shown. A hidden part afterwards can then only
        // come from the handler.
        platform::ui::AlertView::resetRecord();
        screen->errorStatus = 0;
        // Both cart figures shown before, as after an earlier add to the cart; the checkout button too.
        screen->toolbarPart(vomo::SellerHome::kCartBadgeTag)->setHidden(false);
        screen->toolbarPart(vomo::SellerHome::kCartAmountTag)->setHidden(false);
        screen->toolbarPart(vomo::SellerHome::kCheckoutButtonTag)->setHidden(false);
        screen->errorTipView->setHidden(false);
        if (c.reply) {
            screen->errorTipsHandle(*c.reply, std::nullopt);
        } else {
            // A failed request passes no body and an error carrying the message shown.
            screen->errorTipsHandle(nullptr,
                                    platform::foundation::Error{"NSURLErrorDomain", -1009, "网络不给力"});
        }
        EXPECT_EQ(!screen->errorTipView->isHidden(), c.errorShown);
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.status != 0) {
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            EXPECT_EQ(screen->errorLbl->text(), c.label);
        }
        // In every case, the checkout button ends up hidden.
        EXPECT_FALSE(partShown(vomo::SellerHome::kCheckoutButtonTag));
        EXPECT_EQ(partShown(vomo::SellerHome::kCartBadgeTag), c.badgeShown);
        EXPECT_EQ(partShown(vomo::SellerHome::kCartAmountTag), c.amountShown);
        EXPECT_EQ(loginPresented(), c.login);
        if (loginPresented()) {
            tabs->dismissViewControllerAnimated(false);
            ASSERT_TRUE(settle());
        }
        const auto alert = platform::ui::AlertView::frontAlert();
        EXPECT_EQ(
            alert ? *alert->title() + "|" + alert->message().value_or("") + "|" + alert->buttonTitleAtIndex(0)
                  : "",
            c.alert);
    }
    // Only the cart figures case writes these texts: the amount gets a ¥ prefix and the quantity 4
    // becomes the text "4".
    EXPECT_EQ(partText(vomo::SellerHome::kCartAmountTag), "¥36.50");
    EXPECT_EQ(partText(vomo::SellerHome::kCartBadgeTag), "4");
}

TEST_F(SellerHomeTest, EmptyOrNullBodyMeansTheShopHasNoHomePage) {
    // An empty body and one reading "0(null)" are both treated as a shop without a home page:
    // status 202, a 全部商品 button and no table sections.
    for (const char* body : {"", "0(null)"}) {
        SCOPED_TRACE(body);
        server.reply(kShopHomePath, Reply::text(body));
        open();
        EXPECT_FALSE(spinnerShown());
        EXPECT_TRUE(screen->errorTipView->isVisible());
        EXPECT_EQ(screen->errorLbl->text(), "该门店未配置首页");
        EXPECT_EQ(screen->errorBtn->currentTitle(), "全部商品");
        EXPECT_EQ(screen->errorStatus, 202);
        EXPECT_EQ(screen->mTableView->numberOfSections(), 0);
        homeStack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(SellerHomeTest, AReplyThatDoesNotParseCanBeLoadedAgain) {
    // The first reply is broken JSONP; the standing reply after it is a good one.
    server.replyOnce(kShopHomePath, Reply::text("0({\"code\":\"0\",)"));
    server.reply(kShopHomePath, jsonp(shopHome()));
    open();
    EXPECT_FALSE(spinnerShown());
    // A reply that does not parse gives status 300, as a failed request does.
    EXPECT_EQ(screen->errorStatus, 300);
    EXPECT_EQ(screen->errorBtn->currentTitle(), "重新加载");
    EXPECT_TRUE(screen->errorTipView->isVisible());
    // Reloading uses the good reply, showing both sections and hiding the error view.
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->errorTipView->isVisible());
    EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
    EXPECT_EQ(requestsTo(kShopHomePath).size(), 2u);
}

TEST_F(SellerHomeTest, TheRequestIsAFormPostForTheShop) {
    server.reply(kShopHomePath, jsonp(shopHome()));
    // The shop id given to open() is sent as the form field outletId of a POST.
    open("S9");
    const auto requests = requestsTo(kShopHomePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form()["outletId"], "S9");
    EXPECT_EQ(screen->navigationItem().title(), "");
}

TEST_F(SellerHomeTest, SectionZeroRowsAndHeights) {
    const json twoTags =
        json::array({{{"type", 2}, {"words", "每人限购2件"}}, {{"type", 3}, {"words", "满50减10"}}});
    const json banners =
        json::array({{{"imgUrl", "banner/a.png"}}, {{"imgUrl", "http://127.0.0.1:1/cdn/b.png"}}});
    // Section 0 always starts with the header, 90 high. A tags row (44, or 76 when expanded) is
    // added only for tags, and a banner row only for banners. The banner row's height is 0.4 × 375
    // = 150.
    struct Case {
        const char* name;
        json tags;
        json banners;
        bool expanded;
        std::vector<std::string> rows;
        std::vector<double> heights;
    };
    const double bannerHeight = 0.4 * 375;
    const std::vector<Case> cases = {
        {"tags and banners",
         twoTags,
         banners,
         false,
         {"SellerHeaderCell", "HomeGoodsHeaderCell3", "QKO2OSellerHomeBannerCell"},
         {90, 44, bannerHeight}},
        {"banners only",
         json::array(),
         banners,
         false,
         {"SellerHeaderCell", "QKO2OSellerHomeBannerCell"},
         {90, bannerHeight}},
        {"neither", json::array(), json::array(), false, {"SellerHeaderCell"}, {90}},
        {"expanded tags",
         twoTags,
         json::array(),
         true,
         {"SellerHeaderCell", "HomeGoodsHeaderCell3"},
         {90, 76}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kShopHomePath, jsonp(shopHome(json::array(), c.tags, c.banners)));
        open();
        if (c.expanded) {
            ASSERT_TRUE(tapNamed("展开活动"));
            EXPECT_TRUE(screen->cellExpand);
        }
        EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
        EXPECT_EQ(sectionZeroClasses(), c.rows);
        EXPECT_EQ(sectionZeroHeights(), c.heights);
        homeStack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(SellerHomeTest, TagsAndBannersRowsAreFilledFromTheReply) {
    const json tags =
        json::array({{{"type", 2}, {"words", "每人限购2件"}}, {{"type", 3}, {"words", "满50减10"}}});
    server.reply(kShopHomePath,
                 jsonp(shopHome(json::array(), tags,
                                json::array({{{"imgUrl", "banner/a.png"}},
                                             {{"imgUrl", "https://127.0.0.1:1/cdn/b.png"}}}))));
    open();
    auto tagsRow = std::dynamic_pointer_cast<vomo::HomeGoodsHeaderCell3>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_NE(tagsRow, nullptr);
    // The tags row gets the reply's tags array as it is; the count text reads 共2个活动.
    EXPECT_EQ(tagsRow->dataArray(), tags);
    EXPECT_TRUE(ScreenDriver::findViewByText("共2个活动"));
    auto banner = std::dynamic_pointer_cast<vomo::QKO2OSellerHomeBannerCell>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_NE(banner, nullptr);
    // A relative banner path gets kImageBase in front, and a full URL is kept as it is.
    EXPECT_EQ(banner->bannerURLsArray, (std::vector<std::string>{std::string(kImageBase) + "banner/a.png",
                                                                 "https://127.0.0.1:1/cdn/b.png"}));
    EXPECT_EQ(screen->scrollMenuTitlesArray, (std::vector<std::string>{"首页", "全部商品", "活动"}));

    // The arrow opens the list and closes it again.
    ASSERT_TRUE(tapNamed("展开活动"));
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{0, 1}), 76);
    ASSERT_TRUE(tapNamed("展开活动"));
    EXPECT_FALSE(screen->cellExpand);
    EXPECT_EQ(screen->mTableView->heightForRow(IndexPath{0, 1}), 44);
}

TEST_F(SellerHomeTest, HeaderTexts) {
    struct Case {
        const char* name;
        json periods;
        std::string serviceTime;
    };
    // One period is written as "start-end". With more than one, each period is followed by a
    // space. A period without timeOver is written as "start-". When the first period has no end,
    // or there are no periods, the text is empty.
    const std::vector<Case> cases = {
        {"one period", json::array({{{"timeStart", "08:00"}, {"timeOver", "22:00"}}}),
         "服务时间 08:00-22:00"},
        {"two periods",
         json::array({{{"timeStart", "08:00"}, {"timeOver", "12:00"}},
                      {{"timeStart", "14:00"}, {"timeOver", "22:00"}}}),
         "服务时间 08:00-12:00 14:00-22:00 "},
        {"second without end",
         json::array({{{"timeStart", "08:00"}, {"timeOver", "12:00"}}, {{"timeStart", "14:00"}}}),
         "服务时间 08:00-12:00 14:00- "},
        {"first without end", json::array({{{"timeStart", "08:00"}}}), ""},
        {"none", json::array(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kShopHomePath, jsonp(shopHome(c.periods)));
        open();
        auto cell = headerCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->serviceTime->text(), c.serviceTime);
        EXPECT_EQ(cell->sellerName->text(), "青禾超市");
        EXPECT_EQ(cell->salesVolumeOfMonthLab->text(), "月售128单");
        EXPECT_EQ(cell->imgView->imageAddress, std::string(kImageBase) + "shop/S1.png");
        EXPECT_EQ(screen->phoneStr, "0898-66001001");
        EXPECT_EQ(screen->merchantModel->businessTimesArr, c.periods);
        homeStack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(SellerHomeTest, MissingNameShowsNothingRatherThanNull) {
    auto reply = shopHome();
    // Both fields are removed from the shop info to see what the header falls back to.
    reply["obj"]["outletInfo"].erase("outletName");
    reply["obj"]["outletInfo"].erase("salesVolumeOfMonth");
    server.reply(kShopHomePath, jsonp(reply));
    open();
    // A missing name gives an empty text, and missing monthly sales count as 0.
    EXPECT_EQ(headerCell()->sellerName->text(), "");
    EXPECT_EQ(headerCell()->salesVolumeOfMonthLab->text(), "月售0单");
}

TEST_F(SellerHomeTest, OnlineConsultOnlyWithAChatSetting) {
    // Cases are a set chat id, an empty string and no key at all.
    for (const json& setting : {json("kf_S1"), json(""), json(nullptr)}) {
        SCOPED_TRACE(setting.dump());
        auto reply = shopHome();
        if (setting.is_null()) {
            reply["obj"]["outletInfo"].erase("xnSettingId");
        } else {
            reply["obj"]["outletInfo"]["xnSettingId"] = setting;
        }
        server.reply(kShopHomePath, jsonp(reply));
        open();
        auto cell = headerCell();
        const bool chat = setting == json("kf_S1");
        // Only a non-empty xnSettingId shows the online button and its image; the phone button is
        // always shown.
        EXPECT_EQ(!cell->onlineAdviceBtn->isHidden(), chat);
        EXPECT_EQ(!cell->btn1Img->isHidden(), chat);
        EXPECT_FALSE(cell->telephoneAdviceBtn->isHidden());
        EXPECT_EQ(cell->onlineAdviceBtn->tag, 10000);
        EXPECT_EQ(cell->telephoneAdviceBtn->tag, 10001);
        homeStack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(SellerHomeTest, ErrorButtonByStatus) {
    server.reply(kShopHomePath, jsonp(shopHome()));
    open();
    struct Case {
        long status;
        std::string outcome;
    };
    for (const Case& c :
         std::vector<Case>{{300, "reload"}, {202, "goods list"}, {201, "login"}, {0, "nothing"}}) {
        SCOPED_TRACE(c.status);
        const auto loadsBefore = requestsTo(kShopHomePath).size();
        screen->handelRequestGoodsType = 0;
        screen->errorStatus = c.status;
        screen->errorBtnClick(screen->errorBtn.get());
        ASSERT_TRUE(settle());
        // A reload shows as exactly one more shop request.
        const bool reloaded = requestsTo(kShopHomePath).size() == loadsBefore + 1;
        auto list = std::dynamic_pointer_cast<vomo::SellerGoodsListVC>(homeStack->topViewController());
        EXPECT_EQ(reloaded, c.outcome == "reload");
        EXPECT_EQ(list != nullptr, c.outcome == "goods list");
        EXPECT_EQ(loginPresented(), c.outcome == "login");
        if (list) {
            EXPECT_EQ(list->outletId, "S1");
            EXPECT_EQ(list->handelRequestGoodsType, 0);
            EXPECT_EQ(list->merchantModel, screen->merchantModel);
            // The pushed list, or presented sign-in below, is removed so the next case starts from
            // the shop home.
            homeStack->popViewControllerAnimated(false);
        }
        if (loginPresented()) {
            EXPECT_EQ(std::dynamic_pointer_cast<vomo::test::FakeShopSignIn>(
                          std::dynamic_pointer_cast<platform::ui::NavigationController>(
                              tabs->presentedViewController())
                              ->topViewController())
                          ->urlType,
                      0);
            tabs->dismissViewControllerAnimated(false);
        }
        ASSERT_TRUE(settle());
    }
}

TEST_F(SellerHomeTest, ALoginReloadsTheShopALogoutDoesNot) {
    server.reply(kShopHomePath, jsonp(shopHome()));
    open();
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // The notification payload's LoginOrLogout value decides it: logoutsuccess sends no request,
    // loginsuccess reloads the shop.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(kShopHomePath).size(), 1u);
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(kShopHomePath).size(), 2u);
}

TEST_F(SellerHomeTest, APullDownLoadsTheShopAgain) {
    server.reply(kShopHomePath, jsonp(shopHome()));
    open();
    // The style and page are set away from their defaults so the reset can be seen.
    screen->tableViewStyle = 3;
    screen->page = 4;
    ASSERT_TRUE(ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(kShopHomePath).size(), 2u);
    EXPECT_EQ(screen->tableViewStyle, 0);
    EXPECT_EQ(screen->page, 1);
    // After the reload, style is 0, page is 1 and the pull-down header has stopped refreshing.
    EXPECT_FALSE(platform::ui::RefreshHeader::headerOf(*screen->mTableView)->isRefreshing());
}

TEST_F(SellerHomeTest, ALoadCancelledByLeavingShowsNothingAndLeavesNoSpinner) {
    // The shop reply is held back until releaseHeld, so the screen can be covered while it waits.
    server.reply(kShopHomePath, Reply::heldBack(jsonp(shopHome())));
    showTabs();
    auto made =
        platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "SellerHome");
    screen = std::dynamic_pointer_cast<vomo::SellerHome>(made);
    screen->outletId = "S1";
    homeStack->pushViewController(screen, false);
    loop().runUntilIdle();
    EXPECT_TRUE(spinnerShown());
    // Another screen covers the shop home before its reply comes.
    homeStack->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop().runUntilIdle();
    EXPECT_FALSE(spinnerShown());
    server.releaseHeld();
    ASSERT_TRUE(settle());
    // The request may have been cancelled before it reached the server; when it did reach it, its reply
    // has been sent by now.
    runUntil([&] { return server.requests().size() == 1; }, 2);
    // One more unit of time passes so that any late reply can still be delivered before the
    // checks.
    advance(1);
    loop().runUntilIdle();
    // The late reply, if any, builds no table sections and shows no error view.
    EXPECT_EQ(screen->mTableView->numberOfSections(), 0);
    EXPECT_FALSE(screen->errorTipView->isVisible());
}

}  // namespace
