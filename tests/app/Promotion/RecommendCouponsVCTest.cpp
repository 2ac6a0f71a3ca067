/*
 * Covers the recommend-to-friends page. The page posts for share information and fills the friend
 * count, the coupon-count sentence and numbered rules. It builds a share panel carrying a QR image
 * of the link, and the panel's buttons post to the share service. The fixture queues a reply for
 * the share-info path before each page is pushed. ShareService is reset on both sides of each
 * test, so posts recorded in one test do not appear in another.
 */
#include "app/Promotion/RecommendCouponsVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/QKQKUMShareView.h"
#include "platform/services/QrCode.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
namespace services = platform::services;
using nlohmann::json;
using vomo::QKQKUMShareView;
using vomo::RecommendCouponsVC;

constexpr const char* kShareInfoPath = "/dezi/app/coupons/getShareCouponInfo.ihtml";

json shareInfo(json obj) {
    return {{"code", "0"}, {"msg", ""}, {"obj", std::move(obj)}};
}

class RecommendCouponsVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        services::ShareService::shared().reset();
    }
    void TearDown() override {
        ShopFixture::TearDown();
        services::ShareService::shared().reset();
    }
    /// The page pushed in tab 0 after its reply.
    std::shared_ptr<RecommendCouponsVC> open(vomo::test::TestServer::Reply reply) {
        // The reply is queued before the push, so it is already waiting when the page's request
        // arrives during settle.
        server.replyOnce(kShareInfoPath, std::move(reply));
        if (!tabs) {
            showTabs({});
        }
        auto page = std::make_shared<RecommendCouponsVC>();
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    // Convenience overload that wraps a json body with jsonp.
    std::shared_ptr<RecommendCouponsVC> open(const json& reply) { return open(jsonp(reply)); }
    /// The share panels lying on the navigation controller's view.
    long panels() {
        long count = 0;
        for (const auto& view : stack(0).view()->subviews()) {
            // Counts only share panels among the controller view's subviews. This shows that a
            // rebuilt panel replaced the old one, and that the page removes its panel when
            // released.
            count += dynamic_cast<QKQKUMShareView*>(view.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    static std::string qrData(const std::string& text, const QKQKUMShareView& panel) {
        // Renders the text at the panel image view's width, so the bytes can be compared with what
        // the page drew. An empty string stands for no image.
        auto image = services::QrCode::imageForText(
            text, static_cast<int>(panel.shareFriendImageView->frame().width()));
        return image ? image->data() : std::string();
    }
};

TEST_F(RecommendCouponsVCTest, TheShareInformationFillsTheLabels) {
    struct Case {
        const char* what;
        json obj;
        std::string friends;
        std::string rules;
    };
    // Rules are numbered from 1, each followed by a newline, and both the label and
    // activityRulesStr hold the result. A numeric friend count of 0 shows as "0", and an empty obj
    // leaves every label empty.
    const std::vector<Case> cases = {
        {"no rules",
         {{"numOfFrendsShared", "2"}, {"numOfCoupons", "1"}, {"activityRules", json::array()}},
         "2",
         ""},
        {"one rule",
         {{"numOfFrendsShared", 0}, {"numOfCoupons", "1"}, {"activityRules", {"注册即得"}}},
         "0",
         "1.注册即得\n"},
        {"three rules",
         {{"numOfFrendsShared", "5"}, {"numOfCoupons", "1"}, {"activityRules", {"甲", "乙", "丙"}}},
         "5",
         "1.甲\n2.乙\n3.丙\n"},
        {"nothing given", json::object(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(shareInfo(c.obj));
        // The share information is fetched with POST.
        ASSERT_EQ(requestsTo(kShareInfoPath).back().method, "POST");
        EXPECT_EQ(page->title(), "推荐给好友");
        EXPECT_EQ(page->friendsNumLab->text(), c.friends);
        EXPECT_EQ(page->tivityRulesLab->text(), c.rules);
        EXPECT_EQ(page->couponModel.activityRulesStr, c.rules);
        stack(0).popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(RecommendCouponsVCTest, TheCouponCountIsRedAndLarger) {
    struct Case {
        const char* what;
        json count;
        std::string text;
        std::size_t redLength;
    };
    // The count goes in after the five-character prefix, so "12" occupies positions 5 and 6. An
    // empty or missing count leaves a double space and no red span.
    const std::vector<Case> cases = {
        {"twelve", "12", "您已获得 12 张优惠券，请前往“我的-优惠券”查看", 2},
        {"a number", 3, "您已获得 3 张优惠券，请前往“我的-优惠券”查看", 1},
        {"empty", "", "您已获得  张优惠券，请前往“我的-优惠券”查看", 0},
        {"absent", nullptr, "您已获得  张优惠券，请前往“我的-优惠券”查看", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json obj = json::object();
        if (!c.count.is_null()) {
            obj["numOfCoupons"] = c.count;
        }
        auto page = open(shareInfo(obj));
        const auto& shown = page->couponNumLab->attributedText();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->string(), c.text);
        for (std::size_t at = 0; at < shown->length(); ++at) {
            // Exactly the count's characters are red and 14-point; every other position has
            // neither.
            const bool red = at >= 5 && at < 5 + c.redLength;
            EXPECT_EQ(shown->foregroundColorAt(at) == ui::Color::redColor(), red) << at;
            EXPECT_EQ(shown->fontAt(at).has_value() && shown->fontAt(at)->pointSize == 14, red) << at;
        }
        stack(0).popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(RecommendCouponsVCTest, AFailedRequestLeavesThePageAsItWas) {
    // A 503 and a -1 envelope are both handled as failures.
    const std::vector<std::pair<const char*, vomo::test::TestServer::Reply>> cases = {
        {"a server failure", vomo::test::TestServer::Reply::text("busy", 503)},
        {"a failure envelope", jsonp({{"code", "-1"}, {"msg", "系统繁忙"}})},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        auto page = open(reply);
        // All labels stay empty and no attributed text is set.
        EXPECT_EQ(page->friendsNumLab->text(), "");
        EXPECT_FALSE(page->couponNumLab->attributedText().has_value());
        EXPECT_EQ(page->couponNumLab->text(), "");
        EXPECT_EQ(page->tivityRulesLab->text(), "");
        // The panel still shares the download page.
        ASSERT_TRUE(ui::ScreenDriver::tapText("邀请好友"));
        loop().runUntilIdle();
        ASSERT_TRUE(page->shareView->isVisible());
        ASSERT_TRUE(ui::ScreenDriver::tapText("微信好友"));
        loop().runUntilIdle();
        // Without share information, the panel still shares the download page under the server's
        // address, with the default title as content.
        EXPECT_EQ(services::ShareService::shared().wechatSessionData.url,
                  server.url("/") + RecommendCouponsVC::kDownloadPage);
        EXPECT_EQ(services::ShareService::shared().posts().back().content,
                  RecommendCouponsVC::kDefaultShareTitle);
        stack(0).popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(RecommendCouponsVCTest, ThePanelShowsTheQrCodeOfTheLink) {
    const std::string download = server.url("/") + RecommendCouponsVC::kDownloadPage;
    struct Case {
        const char* what;
        json obj;
        std::string link;
    };
    // An empty or missing linkAddress falls back to the download page, and the QR image encodes
    // whichever link results.
    const std::vector<Case> cases = {
        {"a link",
         {{"linkAddress", "http://vomo.example/r?u=13800138000"}},
         "http://vomo.example/r?u=13800138000"},
        {"an empty link", {{"linkAddress", ""}}, download},
        {"no link", json::object(), download},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(shareInfo(c.obj));
        EXPECT_EQ(page->couponModel.linkAddress, c.link);
        ASSERT_NE(page->shareView, nullptr);
        // The panel built at load gave way to the one built from the reply.
        EXPECT_EQ(panels(), 1);
        EXPECT_EQ(page->shareView->superview(), stack(0).view().get());
        EXPECT_EQ(page->bgClickBtn->superview(), stack(0).view().get());
        EXPECT_EQ(page->bgClickBtn->tag, RecommendCouponsVC::kGrayBackgroundTag);
        // The panel and dimming button lie on the controller's view, with the panel hidden until
        // the invite text is tapped.
        EXPECT_FALSE(page->shareView->isVisible());
        ASSERT_NE(page->shareView->shareFriendImageView->image(), nullptr);
        EXPECT_EQ(page->shareView->shareFriendImageView->image()->data(), qrData(c.link, *page->shareView));

        ASSERT_TRUE(ui::ScreenDriver::tapText("邀请好友"));
        loop().runUntilIdle();
        EXPECT_TRUE(page->shareView->isVisible());
        // Opening the panel dims the background button to alpha 0.3.
        EXPECT_DOUBLE_EQ(page->bgClickBtn->alpha(), 0.3);
        // Releasing the page before the pop lets its panel leave with it, so no panel remains.
        page.reset();
        stack(0).popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(panels(), 0) << "the page takes its panel along when it goes";
    }
}

TEST_F(RecommendCouponsVCTest, SharingPostsToTheTappedTargetAndSuccessHidesThePanel) {
    auto& share = services::ShareService::shared();
    auto page = open(shareInfo({{"title", ""},
                                {"content", "身边商家的商品，半小时送到家"},
                                {"linkAddress", "http://vomo.example/r"}}));
    struct Case {
        const char* what;
        long tag;
        int response;
        bool posted;
        services::SharePlatform platform;
        std::string content;
        bool panelStays;
    };
    // The friend tag posts to the session target with the default title as content. The circle tag
    // posts to the timeline with the reply's content. A success hides the panel and logs the
    // success text, a failure leaves it open, and any other tag posts nothing.
    const std::vector<Case> cases = {
        {"a friend", QKQKUMShareView::kFriendTag, services::kShareResponseSuccess, true,
         services::SharePlatform::WechatSession, RecommendCouponsVC::kDefaultShareTitle, false},
        {"a friend again", QKQKUMShareView::kFriendTag, services::kShareResponseFailed, true,
         services::SharePlatform::WechatSession, RecommendCouponsVC::kDefaultShareTitle, true},
        {"moments", QKQKUMShareView::kFriendCircleTag, services::kShareResponseSuccess, true,
         services::SharePlatform::WechatTimeline, "身边商家的商品，半小时送到家", false},
        {"moments refused", QKQKUMShareView::kFriendCircleTag, services::kShareResponseFailed, true,
         services::SharePlatform::WechatTimeline, "身边商家的商品，半小时送到家", true},
        {"another button", 1, services::kShareResponseSuccess, false, services::SharePlatform::WechatSession,
         "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        share.setResponseCode(c.response);
        ASSERT_TRUE(ui::ScreenDriver::tapText("邀请好友"));
        loop().runUntilIdle();
        const auto before = share.posts().size();
        auto button = ui::Button::create();
        button->tag = c.tag;
        page->QKQKUMShareViewBtnClick(*button);
        loop().runUntilIdle();
        ASSERT_EQ(share.posts().size(), before + (c.posted ? 1 : 0));
        if (c.posted) {
            const auto& post = share.posts().back();
            EXPECT_EQ(post.platform, c.platform);
            EXPECT_EQ(post.content, c.content);
            EXPECT_EQ(post.imageName, "ic_share");
            EXPECT_EQ(post.presenter, page.get());
            // The reply's empty title falls back to kDefaultShareTitle for the session message.
            EXPECT_EQ(share.wechatSessionData.title, RecommendCouponsVC::kDefaultShareTitle);
            EXPECT_EQ(share.wechatSessionData.text, "身边商家的商品，半小时送到家");
            EXPECT_EQ(share.wechatSessionData.url, "http://vomo.example/r");
            EXPECT_EQ(share.wechatTimelineData.url, "http://vomo.example/r");
            EXPECT_EQ(share.wechatTimelineData.title, "") << "the moments message carries the link alone";
            EXPECT_EQ(share.wechatTimelineData.text, "");
        }
        EXPECT_EQ(page->shareView->isVisible(), c.panelStays);
        EXPECT_EQ(log.contains("分享成功！"), c.posted && !c.panelStays);
        // Closes the panel so the next case opens it afresh.
        page->removeGrayBackground();
        loop().runUntilIdle();
    }

    // A tap on the dimmed area closes the panel and shares nothing.
    ASSERT_TRUE(ui::ScreenDriver::tapText("邀请好友"));
    loop().runUntilIdle();
    ASSERT_TRUE(page->shareView->isVisible());
    const auto posts = share.posts().size();
    ASSERT_TRUE(ui::ScreenDriver::tap(page->bgClickBtn.get()));
    loop().runUntilIdle();
    EXPECT_FALSE(page->shareView->isVisible());
    // The post count is unchanged, so the dimmed-area tap only closed the panel.
    EXPECT_EQ(share.posts().size(), posts);
}

}  // namespace
