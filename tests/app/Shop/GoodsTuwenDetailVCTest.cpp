/*
 * Drives the page that shows a web address, a shop licence image or a goods' image-text HTML,
 * chosen by pushFromWhere. The page is pushed onto tab 0's stack through the "First" storyboard,
 * with the fields set that an opener sets. The test web view never loads from the network, so each
 * test finishes or fails loads by hand. For the image-text use the page also carries the goods
 * cart toolbar. That toolbar is seeded from the goods detail's last reply (dic), posts add-to-cart
 * requests to kCartPath on the test server, and reports failures through an error view or an
 * alert.
 */
#include "app/Shop/GoodsTuwenDetailVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/GoodsCartToolbar.h"
#include "app/Shop/WebDetailSource.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/WebView.h"
#include "tests/app/Shop/ShopFixture.h"

// Named, not anonymous: a unity build puts this file beside the goods detail's tests, whose helpers share
// names.
namespace goods_web_page_test {

namespace ui = platform::ui;
using vomo::GoodsCartToolbar;
using vomo::GoodsTuwenDetailVC;
using Reply = vomo::test::TestServer::Reply;

// The add-to-cart endpoint. Replies are queued for it and the bodies sent to it are read back from
// it.
constexpr const char* kCartPath = "/dezi/cart2/addprotocart.ihtml";
// Image-text HTML whose body text is looked for once the page has shown it.
constexpr const char* kHtml = "<html><body><h3>椰子汁 1L</h3><p>海南鲜榨，买二送一</p></body></html>";

/// The goods the goods detail hands over, changed by `patch` (a JSON merge patch).
vomo::GoodsModel goods(const nlohmann::json& patch = nlohmann::json::object()) {
    // A goods in stock with tag type "0", which is not the flash-sale type. The patch follows JSON
    // merge-patch rules: its keys replace the defaults, and a null value would remove a key.
    nlohmann::json commodity = {{"commoSkuNo", "S1"},
                                {"commoName", "椰子汁 1L"},
                                {"stock", "8"},
                                {"defaultPic", "goods/s1.png"},
                                {"tag", {{"type", "0"}}}};
    commodity.merge_patch(patch);
    return platform::foundation::objectWithKeyValues<vomo::GoodsModel>(commodity);
}

/// The goods detail's reply for the goods.
nlohmann::json goodsReply() {
    // A goods detail reply with no cart figures, so the toolbar starts without a total or badge.
    return {{"code", "0"}, {"obj", {{"commodity", {{"commoSkuNo", "S1"}}}}}};
}

class GoodsTuwenDetailVCTest : public vomo::test::ShopFixture {
  protected:
    /// Pushes the page from "First" onto tab 0's stack with its inputs set as an opener does; its web view
    /// leaves every address load under way for the test to finish or fail.
    std::shared_ptr<GoodsTuwenDetailVC> open(long use, const std::string& html, const std::string& title = "",
                                             const vomo::GoodsModel& model = goods(),
                                             const nlohmann::json& dic = goodsReply()) {
        // The tab bar is built only once per test, so cases that open the page several times keep
        // the same stack.
        if (!tabs) {
            showTabs({});
        }
        auto page = std::dynamic_pointer_cast<GoodsTuwenDetailVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "GoodsTuwenDetailVC"));
        EXPECT_NE(page, nullptr);
        if (!page) {
            return nullptr;
        }
        page->pushFromWhere = use;
        page->htmlString = html;
        page->titileStr = title;
        page->goodsModel = model;
        // The detail type is derived from the goods' tag as an opener would derive it, so a tag of
        // "1" gives 1.
        page->goodsDetailType = tagType(model);
        page->dic = dic;
        stack(0).pushViewController(page, false);
        page->mWebView->setLoadsFromNetwork(false);
        // Runs the loop until it is idle, so the page has loaded, appeared and started its first
        // load before the test looks at it.
        loop().runUntilIdle();
        return page;
    }
    static long tagType(const vomo::GoodsModel& model) {
        // Reads tag.type as an integer, whether it was stored as a number or a string.
        return static_cast<long>(
            platform::foundation::integerValue(platform::foundation::valueForKey(model.tag, "type")));
    }
    ui::Button& toolbarButton(GoodsTuwenDetailVC& page, long tag) {
        return dynamic_cast<ui::Button&>(*page.toolbarCntrView->viewWithTag(tag));
    }
    ui::Label& toolbarLabel(GoodsTuwenDetailVC& page, long tag) {
        return dynamic_cast<ui::Label&>(*page.toolbarCntrView->viewWithTag(tag));
    }
    /// Adds to the cart as the add button does (an error view hides the button) and waits for the reply.
    void addToCart(GoodsTuwenDetailVC& page, const Reply& reply) {
        // The reply is queued before the request goes out. The count of earlier bodies lets the
        // wait stop at exactly one new request.
        server.replyOnce(kCartPath, reply);
        const auto sent = dataSentTo(kCartPath).size();
        page.requestAddToCart();
        ASSERT_TRUE(waitForRequests(kCartPath, sent + 1));
        loop().runUntilIdle();
    }
};

TEST_F(GoodsTuwenDetailVCTest, EachUseLoadsItsAddressOrHtmlUnderItsTitle) {
    struct Case {
        const char* what;
        long use;
        std::string input;
        std::string titileStr;
        bool loadsHtml;
        std::string loaded;  // the address or HTML loaded; empty: nothing is loaded
        std::string titleBefore;
        std::string titleAfter;  // once the page titled "帮助中心" has loaded
    };
    const std::string cdn = kImageBase;
    // An address loads as given, and a licence path is prefixed with the image base unless it is
    // already http or https. The address use replaces both its title and titileStr with the loaded
    // page's title. The licence use always shows "门店营业执照", and an empty path loads nothing. The
    // image-text use loads the HTML with no base address under "图文详情". An unknown use loads
    // nothing and takes that same title.
    const std::vector<Case> cases = {
        {"address with a title", vomo::WebDetailAddress, "http://127.0.0.1:1/wap/helpcenter.html", "页面",
         false, "http://127.0.0.1:1/wap/helpcenter.html", "页面", "帮助中心"},
        {"address without a title", vomo::WebDetailAddress, "https://127.0.0.1:1/a.html", "", false,
         "https://127.0.0.1:1/a.html", "", "帮助中心"},
        {"licence path from the shop information page", vomo::WebDetailAddress, "licence/1001.png", "", false,
         cdn + "licence/1001.png", "", "帮助中心"},
        {"licence path", vomo::WebDetailShopLicence, "licence/1001.png", "", false, cdn + "licence/1001.png",
         "门店营业执照", "门店营业执照"},
        {"licence at http", vomo::WebDetailShopLicence, "http://127.0.0.1:1/l.png", "", false,
         "http://127.0.0.1:1/l.png", "门店营业执照", "门店营业执照"},
        {"licence at https", vomo::WebDetailShopLicence, "https://127.0.0.1:1/l.png", "", false,
         "https://127.0.0.1:1/l.png", "门店营业执照", "门店营业执照"},
        {"short licence path", vomo::WebDetailShopLicence, "l.png", "", false, cdn + "l.png", "门店营业执照",
         "门店营业执照"},
        {"no licence", vomo::WebDetailShopLicence, "", "", false, "", "门店营业执照", "门店营业执照"},
        {"image-text", vomo::WebDetailGoodsHtml, kHtml, "页面", true, kHtml, "图文详情", "图文详情"},
        {"another use", 3, "http://127.0.0.1:1/a.html", "页面", false, "", "图文详情", "图文详情"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(c.use, c.input, c.titileStr);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->mWebView->opaque);
        const auto& loads = page->mWebView->loads();
        if (c.loaded.empty()) {
            EXPECT_TRUE(loads.empty());
        } else {
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0].isHtml, c.loadsHtml);
            if (c.loadsHtml) {
                EXPECT_EQ(loads[0].html, c.loaded);
                EXPECT_EQ(loads[0].url, "") << "HTML has no base address";
            } else {
                EXPECT_EQ(loads[0].url, c.loaded);
                // Address loads skip the local cache and time out after 30 seconds.
                EXPECT_TRUE(loads[0].ignoreLocalCache);
                EXPECT_EQ(loads[0].timeoutSeconds, 30);
            }
        }
        EXPECT_EQ(page->title(), c.titleBefore);
        EXPECT_EQ(page->navigationItem().title(), c.titleBefore);
        // Only address loads wait for a finish. An HTML load is not finished by hand here.
        if (!c.loaded.empty() && !c.loadsHtml) {
            page->mWebView->finish("帮助中心");
            loop().runUntilIdle();
        }
        EXPECT_EQ(page->navigationItem().title(), c.titleAfter);
        if (c.use == vomo::WebDetailAddress) {
            EXPECT_EQ(page->titileStr, "帮助中心");
        }
        // Only the image-text use builds the cart toolbar.
        EXPECT_EQ(page->toolbarCntrView != nullptr, c.use == vomo::WebDetailGoodsHtml);
        // The page is popped between cases so each case opens on a clean stack.
        stack(0).popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(GoodsTuwenDetailVCTest, TheIndicatorSpinsUntilThePageLoadsOrFailsWithoutAMessage) {
    auto page = open(vomo::WebDetailAddress, "http://127.0.0.1:1/a.html", "页面");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->webIndicator->isAnimating());
    page->mWebView->finish("甲");
    loop().runUntilIdle();
    EXPECT_FALSE(page->webIndicator->isAnimating());

    page->mWebView->navigate("http://127.0.0.1:1/b.html");
    loop().runUntilIdle();
    EXPECT_TRUE(page->webIndicator->isAnimating());
    // The failure is given as an error code and message. The page shows neither an alert nor its
    // error view for it.
    page->mWebView->fail(-1009, "似乎已断开与互联网的连接。");
    loop().runUntilIdle();
    EXPECT_FALSE(page->webIndicator->isAnimating());
    EXPECT_EQ(ui::AlertView::frontAlert(), nullptr);
    EXPECT_FALSE(page->errorTipView->isVisible());
    EXPECT_EQ(page->navigationItem().title(), "甲") << "a failed load keeps the last title";

    // The image-text HTML spins too, until it is shown.
    auto html = open(vomo::WebDetailGoodsHtml, kHtml);
    ASSERT_NE(html, nullptr);
    // The HTML load finishes on its own even though the web view never loads from the network.
    ASSERT_TRUE(runUntil([&] { return !html->mWebView->isLoading(); }));
    loop().runUntilIdle();
    EXPECT_FALSE(html->webIndicator->isAnimating());
    EXPECT_NE(html->mWebView->pageText().find("海南鲜榨，买二送一"), std::string::npos);
}

TEST_F(GoodsTuwenDetailVCTest, TheCartBarStartsFromTheGoodsDetailsLastReplyAndTheGoodsStock) {
    struct Case {
        const char* what;
        nlohmann::json goodsPatch;
        nlohmann::json dic;
        bool enabled;
        const char* addTitle;
        const char* total;  // null: no figures shown
        long status;        // the error view's, 0: none
    };
    const nlohmann::json added = {{"code", "0"},
                                  {"msg", "加入购物车成功"},
                                  {"obj", {{"priceTotalApp", "25.00"}, {"prodQuantityApp", 3}}}};
    const auto none = nlohmann::json::object();
    // The add button is enabled only while the goods is in stock and no showBuyState is set. With
    // a showBuyState, whether it is a number or a string, the button takes showBuyStateName as its
    // title. The total and badge come from obj.priceTotalApp ("25.00" is shown as "¥25.00") and
    // prodQuantityApp. A null dic opens the page under error status 300, and a code-0 reply with
    // an empty obj opens it under status 202. When either error status is set, the add button is
    // hidden.
    const std::vector<Case> cases = {
        {"after an add to cart", none, added, true, "加入购物车", "¥25.00", 0},
        {"after the goods load", none, goodsReply(), true, "加入购物车", nullptr, 0},
        {"out of stock", {{"stock", "0"}}, added, false, "加入购物车", "¥25.00", 0},
        {"sold out",
         {{"stock", "5"}, {"showBuyState", "3"}, {"showBuyStateName", "已抢光"}},
         goodsReply(),
         false,
         "已抢光",
         nullptr,
         0},
        {"not yet on sale",
         {{"stock", "5"}, {"showBuyState", 1}, {"showBuyStateName", "未开始"}},
         goodsReply(),
         false,
         "未开始",
         nullptr,
         0},
        // The detail hands an add to cart that got no reply as it is: the page opens under the error view.
        {"after an add to cart without a reply", none, nlohmann::json(), true, "加入购物车", nullptr, 300},
        {"after an empty reply", none, {{"code", 0}, {"obj", none}}, true, "加入购物车", nullptr, 202},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(vomo::WebDetailGoodsHtml, kHtml, "", goods(c.goodsPatch), c.dic);
        ASSERT_NE(page, nullptr);
        auto& add = toolbarButton(*page, GoodsCartToolbar::kAddToCartTag);
        EXPECT_EQ(add.isEnabled(), c.enabled);
        EXPECT_EQ(add.currentTitle(), c.addTitle);
        // The enabled add button is the red (1, 0.35, 0.3). A disabled one is light gray.
        EXPECT_EQ(add.backgroundColor(),
                  c.enabled ? ui::Color::colorWithRed(1.0, 0.35, 0.3) : ui::Color::lightGrayColor());
        EXPECT_EQ(add.isHidden(), c.status != 0);
        EXPECT_EQ(!toolbarLabel(*page, GoodsCartToolbar::kPriceTag).isHidden(), c.total != nullptr);
        EXPECT_EQ(!toolbarLabel(*page, GoodsCartToolbar::kBadgeTag).isHidden(), c.total != nullptr);
        if (c.total != nullptr) {
            EXPECT_EQ(toolbarLabel(*page, GoodsCartToolbar::kPriceTag).text(), c.total);
            EXPECT_EQ(toolbarLabel(*page, GoodsCartToolbar::kBadgeTag).text(), "3");
        }
        EXPECT_EQ(page->errorTipView->isVisible(), c.status != 0);
        if (c.status != 0) {
            EXPECT_EQ(page->errorStatus, c.status);
            // The retry only uncovers the page: there is nothing to load again.
            const auto sent = server.requests().size();
            ASSERT_TRUE(page->errorBtn->tap());
            loop().runUntilIdle();
            EXPECT_FALSE(page->errorTipView->isVisible());
            EXPECT_TRUE(page->mWebView->isVisible());
            EXPECT_EQ(server.requests().size(), sent);
        }
        stack(0).popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(GoodsTuwenDetailVCTest, TheCartButtonLeadsToTheCartTabWhateverTheStock) {
    showTabs({});
    // An extra controller is pushed under the page so that the tap must pop more than one
    // controller before it switches tabs.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    auto page = open(vomo::WebDetailGoodsHtml, kHtml, "", goods({{"stock", "0"}}));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(toolbarButton(*page, GoodsCartToolbar::kAddToCartTag).isEnabled());
    // The cart button works even while adding is disabled. It selects tab 1 and leaves tab 0's
    // stack with a single controller.
    EXPECT_TRUE(toolbarButton(*page, GoodsCartToolbar::kCartTag).tap());
    ui::ViewController::finishPendingTransitions();
    loop().runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(stackNames(0), std::vector<std::string>{"ViewController"});
}

TEST_F(GoodsTuwenDetailVCTest, AddingToTheCartReadsTheReplyAsTheGoodsDetailDoes) {
    // Not logged in: the login page, nothing sent.
    auto page = open(vomo::WebDetailGoodsHtml, kHtml);
    ASSERT_NE(page, nullptr);
    toolbarButton(*page, GoodsCartToolbar::kAddToCartTag).tap();
    loop().runUntilIdle();
    ASSERT_NE(presentedLogin(), nullptr);
    EXPECT_TRUE(dataSentTo(kCartPath).empty());
    tabs->dismissViewControllerAnimated(false);
    loop().runUntilIdle();

    // The remaining cases share one logged-in page, so the figures from "added" stay shown until a
    // case hides them.
    logIn();
    struct Case {
        const char* what;
        Reply reply;
        long status;  // 0: no error view
        const char* message;
        bool login;
        const char* alert;  // the alert's message, null: none
        const char* total;  // null: the figures stay hidden
    };
    // Code "0" shows the new total. Code -6 shows an alert titled "温馨提示" with the reply's message
    // and keeps the old total. Code "-1" shows error view 202 with the message. Code 1 shows error
    // view 201, opens the login and hides the figures. A reply that is not JSONP gives status 300.
    const std::vector<Case> cases = {
        {"added", jsonp({{"code", "0"}, {"obj", {{"priceTotalApp", "12.50"}, {"prodQuantityApp", 1}}}}), 0,
         nullptr, false, nullptr, "¥12.50"},
        {"not enough stock", jsonp({{"code", -6}, {"msg", "库存不足"}}), 0, nullptr, false, "库存不足",
         "¥12.50"},
        {"refused", jsonp({{"code", "-1"}, {"msg", "商品已下架"}}), 202, "商品已下架", false, nullptr,
         "¥12.50"},
        {"login needed", jsonp({{"code", 1}, {"msg", "请先登录"}}), 201, "请先登录", true, nullptr, nullptr},
        {"not a reply", Reply::text("0(<html>)"), 300, nullptr, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        addToCart(*page, c.reply);
        // Every case posts the same body. proNo comes from commoSkuNo and picUrl from defaultPic,
        // with num and sellType fixed at "1".
        EXPECT_EQ(
            dataSentTo(kCartPath).back(),
            (nlohmann::json{{"proNo", "S1"}, {"picUrl", "goods/s1.png"}, {"num", "1"}, {"sellType", "1"}}));
        EXPECT_EQ(page->errorTipView->isVisible(), c.status != 0);
        auto& add = toolbarButton(*page, GoodsCartToolbar::kAddToCartTag);
        EXPECT_EQ(add.isHidden(), c.status != 0);
        if (c.status != 0) {
            EXPECT_EQ(page->errorStatus, c.status);
            // Status 201 titles the error button "登录". Every other status titles it "重新加载".
            EXPECT_EQ(page->errorBtn->currentTitle(), c.status == 201 ? "登录" : "重新加载");
            if (c.message != nullptr) {
                EXPECT_EQ(page->errorLbl->text(), c.message);
            }
        }
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert != nullptr, c.alert != nullptr);
        if (alert && c.alert != nullptr) {
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(), c.alert);
            ASSERT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            // The alert is dismissed so it does not carry into the next case.
            alert->tapButtonAtIndex(0);
        }
        EXPECT_EQ(!toolbarLabel(*page, GoodsCartToolbar::kPriceTag).isHidden(), c.total != nullptr);
        if (c.total != nullptr) {
            EXPECT_EQ(toolbarLabel(*page, GoodsCartToolbar::kPriceTag).text(), c.total);
        }
        // The reminder appears only for flash-sale goods. This goods' tag type is "0".
        EXPECT_EQ(ui::ScreenDriver::findViewByText("秒杀商品请尽快结算"), nullptr);
        // The error button reveals the page and sends nothing; after a login it opens the login again.
        if (c.status == 202 || c.status == 300) {
            // The web view is hidden first, so the check that it is visible again proves the error
            // button uncovered it.
            page->mWebView->setHidden(true);
            const auto sent = server.requests().size();
            ASSERT_TRUE(page->errorBtn->tap());
            loop().runUntilIdle();
            EXPECT_FALSE(page->errorTipView->isVisible());
            EXPECT_TRUE(page->mWebView->isVisible());
            EXPECT_EQ(server.requests().size(), sent);
        }
        if (c.login) {
            tabs->dismissViewControllerAnimated(false);
            loop().runUntilIdle();
            // After a login error the same button opens the login once more.
            ASSERT_TRUE(page->errorBtn->tap());
            loop().runUntilIdle();
            EXPECT_NE(presentedLogin(), nullptr);
            tabs->dismissViewControllerAnimated(false);
            loop().runUntilIdle();
        }
    }
}

TEST_F(GoodsTuwenDetailVCTest, AFlashSaleGoodsRemindsToCheckOutWhateverTheReply) {
    logIn();
    struct Case {
        const char* tagType;
        bool reminds;
    };
    // Tag type "1" shows the flash-sale checkout reminder even though the reply refuses the add.
    // Type "2" does not. The refusal's alert appears in both cases.
    for (const auto& c : {Case{"1", true}, Case{"2", false}}) {
        SCOPED_TRACE(c.tagType);
        auto page = open(vomo::WebDetailGoodsHtml, kHtml, "", goods({{"tag", {{"type", c.tagType}}}}));
        ASSERT_NE(page, nullptr);
        addToCart(*page, jsonp({{"code", "-7"}, {"msg", "超过限购数量"}}));
        EXPECT_EQ(ui::ScreenDriver::findViewByText("秒杀商品请尽快结算") != nullptr, c.reminds);
        ASSERT_NE(ui::AlertView::frontAlert(), nullptr);
        ui::AlertView::frontAlert()->tapButtonAtIndex(0);
        stack(0).popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

// The test's own pointer and the stack's are both dropped while the add-to-cart request is still
// waiting on its queued reply.
TEST_F(GoodsTuwenDetailVCTest, AnAddToCartThatOutlivesThePageReportsToNobody) {
    logIn();
    auto page = open(vomo::WebDetailGoodsHtml, kHtml);
    ASSERT_NE(page, nullptr);
    server.replyOnce(kCartPath, jsonp({{"code", "0"}, {"obj", {{"priceTotalApp", "1.00"}}}}));
    toolbarButton(*page, GoodsCartToolbar::kAddToCartTag).tap();
    std::weak_ptr<GoodsTuwenDetailVC> gone = page;
    page.reset();
    stack(0).popToRootViewControllerAnimated(false);
    ui::ViewController::finishPendingTransitions();
    loop().runUntilIdle();
    // The request in flight does not keep the page: it went with the stack, and its reply finds nobody.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(settle());
}

}  // namespace goods_web_page_test
