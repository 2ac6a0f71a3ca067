/*
 * Tests the channel page end to end against ShopFixture's test server. `open` queues one reply for
 * the channel-shops path, instantiates the page from the "First" storyboard with channel CH03,
 * pushes it on the first tab's stack and settles, so the first request is already answered.
 * `answer` queues the next reply, triggers a request, waits until the server has seen one more
 * body, then settles, so the assertions see the page after it has processed that reply. In the
 * table, section 0 holds the banner, and section 1 holds a title row followed by one row per shop.
 */
#include "app/Home/IndexChannelVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/IndexChannelBannerCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Home/IndexChannelListCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::IndexChannelVC;
using Reply = vomo::test::TestServer::Reply;

// The server path every page request goes to. `replyOnce` queues a single reply, so each request
// needs its own queued answer.
constexpr const char* kChannelShopsPath = "/dezi/app/index_page/toChannelOutletPage.ihtml";

// Every count comes as a string and the picture address is relative. The page is expected to
// prefix that address with kImageBase.
json channelShop(const std::string& id) {
    return {{"shopId", id},          {"shopName", "店" + id},   {"imgUrl", "shop/" + id + ".png"},
            {"distance", "548"},     {"productQuantity", "15"}, {"salesVolumeOfMonth", "1359"},
            {"isLifeService", false}};
}

// A successful reply envelope. A `hasNext` of 1 keeps the load-more footer shown, and `total` "3"
// feeds the title row's count.
json channelPage(json shops, int hasNext = 0, const std::string& banner = "banner/channel-CH03.png") {
    return {{"code", "0"},
            {"obj",
             {{"channelTitle", "青禾外卖"},
              {"bannerImgUrl", banner},
              {"total", "3"},
              {"hasNext", hasNext},
              {"data", std::move(shops)}}}};
}

class IndexChannelVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        vomo::AppCacheManager::resetClassInitialization();
    }

    std::shared_ptr<IndexChannelVC> open(const Reply& first) {
        // The tabs must exist before `stack(0)` has a navigation stack to push onto.
        showTabs({});
        server.replyOnce(kChannelShopsPath, first);
        auto page = std::dynamic_pointer_cast<IndexChannelVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "IndexChannelVC"));
        page->channelId = "CH03";
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    void answer(const Reply& reply, const std::function<void()>& send) {
        server.replyOnce(kChannelShopsPath, reply);
        // The count is taken before `send` runs, so the wait targets exactly one new request.
        const auto sent = dataSentTo(kChannelShopsPath).size();
        send();
        ASSERT_TRUE(waitForRequests(kChannelShopsPath, sent + 1));
        settle();
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> out;
        for (const auto& data : dataSentTo(kChannelShopsPath)) {
            // A body without `pageNo` is recorded as "".
            out.push_back(data.value("pageNo", ""));
        }
        return out;
    }
    static std::vector<std::string> listed(IndexChannelVC& page) {
        std::vector<std::string> out;
        for (const auto& shop : page.dataArr) {
            out.push_back(shop->shopId.value_or(""));
        }
        return out;
    }
    static bool footerShown(IndexChannelVC& page) {
        // A visible footer means the page expects more pages.
        return !ui::RefreshAutoFooter::footerOf(*page.mTableView)->isHidden();
    }
    template <class Cell>
    static std::shared_ptr<Cell> cell(IndexChannelVC& page, long section, long row) {
        auto found =
            std::dynamic_pointer_cast<Cell>(page.mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
        // The streamed index path names the row that failed to cast.
        EXPECT_NE(found, nullptr) << section << "," << row;
        return found;
    }
};

TEST_F(IndexChannelVCTest, ABannerATitleRowAndOneRowPerShop) {
    vomo::LocationModel place;
    place.latitude = 20.03;
    place.longitude = 110.34;
    // The cached coordinates go out as six-decimal strings of single-precision values. 20.03
    // becomes "20.030001" and 110.34 becomes "110.339996".
    vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    auto page = open(jsonp(channelPage({channelShop("1005"), channelShop("1004"), channelShop("1002")})));
    ASSERT_EQ(dataSentTo(kChannelShopsPath).size(), 1u);
    EXPECT_EQ(dataSentTo(kChannelShopsPath)[0], (json{{"latitude", "20.030001"},
                                                      {"longitude", "110.339996"},
                                                      {"channelId", "CH03"},
                                                      {"pageNo", "1"},
                                                      {"pageSize", "10"}}));
    EXPECT_EQ(page->title(), "青禾外卖");
    ASSERT_EQ(page->mTableView->numberOfSections(), 2);
    EXPECT_EQ(page->mTableView->numberOfRowsInSection(0), 1);
    // Section 1 has the title row plus three shops, which makes four rows. The rows are 44 and 78
    // points high, and the banner row is 150.
    EXPECT_EQ(page->mTableView->numberOfRowsInSection(1), 4);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 150);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{1, 0}).height(), 44);
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{1, 3}).height(), 78);

    auto banner = cell<vomo::IndexChannelBannerCell>(*page, 0, 0);
    EXPECT_EQ(banner->bannerImgV->frame().size, (ui::Size{375, 150})) << "the picture fills the row";
    EXPECT_EQ(page->indexChannelModel.bannerImgUrl, std::string(kImageBase) + "banner/channel-CH03.png");
    // The count in this text comes from the reply's `total`.
    EXPECT_EQ(cell<vomo::IndexTableViewCellMore>(*page, 1, 0)->moreTitleLbl->text(), "附近商家3个");
    auto row = cell<vomo::IndexChannelListCell>(*page, 1, 1);
    EXPECT_EQ(row->shopNameLab->text(), "店1005");
    EXPECT_EQ(row->goodNoLab->text(), "15个商品");
    EXPECT_EQ(row->nearByLab->text(), "548m");
    EXPECT_EQ(row->salesVolumeOfMonthLab->text(), "月售1359单");
    EXPECT_FALSE(row->nearByLab->isHidden());
    EXPECT_EQ(page->dataArr[0]->imgUrl, std::string(kImageBase) + "shop/1005.png");

    // The title row and the banner push nothing. Row r of section 1 shows `dataArr[r - 1]`, so row
    // 2 opens the second shop, 1004.
    page->didSelectRowAtIndexPath(*page->mTableView, IndexPath{1, 0});
    page->didSelectRowAtIndexPath(*page->mTableView, IndexPath{0, 0});
    ui::ViewController::finishPendingTransitions();
    EXPECT_EQ(stack(0).topViewController(), page) << "the banner and the title row open nothing";
    page->didSelectRowAtIndexPath(*page->mTableView, IndexPath{1, 2});
    ui::ViewController::finishPendingTransitions();
    auto home = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "1004");
    stack(0).popViewControllerAnimated(false);
    settle();
}

TEST_F(IndexChannelVCTest, BannerAddressesAndMissingTextsShowAsTheyShould) {
    struct Case {
        const char* banner;
        std::string expected;
    };
    // Absolute http and https addresses are kept as they are. A relative path gets kImageBase in
    // front of it.
    const Case cases[] = {
        {"http://cdn.example/b.png", "http://cdn.example/b.png"},
        {"https://cdn.example/b.png", "https://cdn.example/b.png"},
        {"banner/b.png", std::string(kImageBase) + "banner/b.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        auto page = open(jsonp(channelPage(json::array({channelShop("1")}), 0, c.banner)));
        EXPECT_EQ(page->indexChannelModel.bannerImgUrl, c.expected);
        stack(0).popViewControllerAnimated(false);
        settle();
    }

    // The reply has no title, banner, total, goods count or distance. Missing counts leave gaps in
    // the texts, while the monthly sales falls back to 0.
    json bare = {{"code", "0"},
                 {"obj", {{"data", {{{"shopId", "9"}, {"shopName", "无数店"}}}}, {"hasNext", 0}}}};
    auto page = open(jsonp(bare));
    EXPECT_EQ(page->title(), "");
    EXPECT_EQ(cell<vomo::IndexTableViewCellMore>(*page, 1, 0)->moreTitleLbl->text(), "附近商家个");
    auto row = cell<vomo::IndexChannelListCell>(*page, 1, 1);
    EXPECT_EQ(row->goodNoLab->text(), "");
    EXPECT_EQ(row->nearByLab->text(), "");
    EXPECT_EQ(row->salesVolumeOfMonthLab->text(), "月售0单");
}

TEST_F(IndexChannelVCTest, PagesAppendByThePageAskedAndAPullDownStartsOver) {
    auto page = open(jsonp(channelPage({channelShop("A"), channelShop("B")}, 1)));
    EXPECT_TRUE(footerShown(*page));
    // After the first page, `page` already holds the next page number to ask for.
    EXPECT_EQ(page->page, 2);
    answer(jsonp(channelPage(json::array({channelShop("C")}), 1)), [&] { page->loadMore(); });
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(page->page, 3);

    // A refresh asks for page 1 again and replaces the list instead of appending to it.
    answer(jsonp(channelPage({channelShop("A"), channelShop("B")}, 1)), [&] { page->refreshData(); });
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B"})) << "no shop listed twice";

    // Back from a shop home, the next load-more asks for page 2 and adds it.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    stack(0).popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->title(), "青禾外卖");
    answer(jsonp(channelPage(json::array({channelShop("C")}), 0)), [&] { page->loadMore(); });
    EXPECT_EQ(pagesAsked().back(), "2");
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));
    // `hasNext` 0 hides the footer.
    EXPECT_FALSE(footerShown(*page));

    // Another code or no reply leaves the list.
    answer(Reply::text("busy", 503), [&] { page->loadMore(); });
    answer(jsonp({{"code", "1"}}), [&] { page->loadMore(); });
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(page->errorTipView->isHidden());
}

TEST_F(IndexChannelVCTest, ARefusalOffersAReloadOfTheFirstPage) {
    auto page = open(jsonp(channelPage(json::array({channelShop("A")}), 1)));
    // Code "-1" with no `msg` shows the error tip with its default text over the unchanged list.
    answer(jsonp({{"code", "-1"}}), [&] { page->loadMore(); });
    EXPECT_FALSE(page->errorTipView->isHidden());
    EXPECT_EQ(page->errorLbl->text(), "数据加载失败");
    EXPECT_EQ(page->errorBtn->titleForState(ui::Control::Normal), "重新加载");
    EXPECT_EQ(listed(*page), std::vector<std::string>{"A"}) << "the list stays under it";

    // The error button's reload asks for page 1, and a reply's `msg` replaces the label text.
    answer(jsonp({{"code", "-1"}, {"msg", "频道不存在"}}),
           [&] { page->errorBtn->sendActionsForControlEvents(ui::Control::TouchUpInside); });
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(page->errorLbl->text(), "频道不存在");
    // A successful reload hides the tip and replaces the list with that page.
    answer(jsonp(channelPage(json::array({channelShop("B")}))),
           [&] { page->errorBtn->sendActionsForControlEvents(ui::Control::TouchUpInside); });
    EXPECT_TRUE(page->errorTipView->isHidden());
    EXPECT_EQ(listed(*page), std::vector<std::string>{"B"});

    // A login loads the first page again; a logout does not.
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                                   json{{"LoginOrLogout", "logoutsuccess"}});
    settle();
    // `sent` is read after the logout has settled, so the check at the end shows the login caused
    // exactly one request.
    const auto sent = dataSentTo(kChannelShopsPath).size();
    answer(jsonp(channelPage(json::array({channelShop("C")}))), [&] {
        platform::foundation::NotificationCenter::defaultCenter().post(
            "UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    });
    EXPECT_EQ(dataSentTo(kChannelShopsPath).size(), sent + 1);
    EXPECT_EQ(listed(*page), std::vector<std::string>{"C"});
}

}  // namespace
