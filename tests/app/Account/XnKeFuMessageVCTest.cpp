/*
 * These tests drive the message list screen against a fake back end. Each test queues replies for
 * the records and delete paths, opens the page inside a navigation controller, then waits until
 * enough records requests have gone out and the progress indicator is gone. Helpers read the
 * recorded requests back to learn which page numbers were asked for, and read the page's record
 * array and table to learn which ids are on screen. Replies must be queued before the page is
 * shown, because showing it starts the first load.
 */
#include "app/Account/XnKeFuMessageVC.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Account/XnKeFuMessageCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::XnKeFuMessageVC;
using Reply = vomo::test::TestServer::Reply;

/// A page of records "r<first>" ... numbered from `first`, as the back end lists them.
Reply recordsPage(int first, int count, int total, int hasNext, bool clearable = true) {
    // Ids, titles, image paths and setting ids all carry the running number, so r3 pairs with 店3,
    // shop/3.png and vm_3.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"id", "r" + std::to_string(i)},
                        {"title", "店" + std::to_string(i)},
                        {"imgUrl", "shop/" + std::to_string(i) + ".png"},
                        {"type", "1"},
                        {"xnSettingId", "vm_" + std::to_string(i)},
                        {"clearable", clearable},
                        {"createDate", "2026-12-01 10:00:00"}});
    }
    // `total` and `hasNext` are passed through untouched, so a test can claim more records exist
    // than this page carries. For example, 10 rows with total 25 and hasNext 1 describe the first
    // of three pages.
    nlohmann::json reply = {{"code", "0"},
                            {"msg", ""},
                            {"obj", {{"rows", rows}, {"total", total}, {"pageNo", 1}, {"hasNext", hasNext}}}};
    // Bodies are the JSON wrapped as 0( ... ), which is the shape the screen parses.
    return Reply::text("0(" + reply.dump() + ")");
}

class XnKeFuMessageVCTest : public vomo::test::MyCentreFixture {
  protected:
    // The login flag is written before the controller is made and shown, because the page reads it
    // on appearing and presents the login screen instead of loading when it is false.
    void open(bool loggedIn = true) {
        defaults().setBool(loggedIn, "UserHasLogin");
        auto made =
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "XnKeFuMessageVC");
        page = std::dynamic_pointer_cast<XnKeFuMessageVC>(made);
        // ASSERT_NE in a void helper only returns from open(), so a failed cast stops the test at
        // its next use of page.
        ASSERT_NE(page, nullptr);
        navigation = std::make_shared<vomo::BWCustomNavigationController>(page);
        show(navigation);
    }

    /// The records requests so far: the page numbers they asked for.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& request : server.requests()) {
            if (request.path == kRecordsPath) {
                // The query travels as JSON in the form field "data". Each records request must
                // ask for pages of 10, and the page number is compared as a string.
                auto data = nlohmann::json::parse(request.form()["data"], nullptr, false);
                EXPECT_EQ(data.value("pageSize", ""), "10");
                pages.push_back(data.value("pageNo", ""));
            }
        }
        return pages;
    }
    bool waitForPages(std::size_t count) {
        // Counting requests alone is not enough, since a request is logged when sent. The progress
        // indicator going away marks its reply as handled.
        return runUntil([&] { return pagesAsked().size() >= count && !loadingShown(); });
    }
    bool loadingShown() const {
        // Only direct subviews of the navigation controller's view are searched for the indicator.
        for (const auto& view : navigation->view()->subviews()) {
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& record : page->allArray) {
            ids.push_back(record.id);
        }
        // Every record is its own section with a single row, so the section count must match the
        // number of records shown.
        EXPECT_EQ(page->mTableView->numberOfSections(), static_cast<long>(ids.size()));
        return ids;
    }
    static std::vector<std::string> ids(int first, int count) {
        std::vector<std::string> out;
        for (int i = first; i < first + count; ++i) {
            out.push_back("r" + std::to_string(i));
        }
        return out;
    }
    // Rows are addressed by section with row 0, which follows the one-record-per-section layout.
    std::shared_ptr<vomo::XnKeFuMessageCell> row(long section) const {
        return std::dynamic_pointer_cast<vomo::XnKeFuMessageCell>(
            page->mTableView->cellForRowAtIndexPath(IndexPath{section, 0}));
    }
    bool footerShown() const {
        return !platform::ui::RefreshAutoFooter::footerOf(*page->mTableView)->isHidden();
    }
    // The same tip view serves the empty list, load failures and failed deletes, so visibility
    // alone does not say which case applies.
    bool errorShown() const { return page->errorTipView->isVisible(); }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<XnKeFuMessageVC> page;
};

TEST_F(XnKeFuMessageVCTest, AShortListShowsEveryRecordWithoutTheLoadMoreFooter) {
    Reply reply = recordsPage(0, 7, 7, 0);
    // substr(2, size - 3) drops the two-character "0(" prefix and the closing ")" so the JSON can
    // be edited and wrapped again.
    auto json = nlohmann::json::parse(reply.body.substr(2, reply.body.size() - 3));
    // An absolute image address is used as given, while a relative one gets kImageBase in front,
    // as the two checks below compare.
    json["obj"]["rows"][1]["imgUrl"] = "http://127.0.0.1:1/cdn/head.png";
    server.reply(kRecordsPath, Reply::text("0(" + json.dump() + ")"));
    open();
    ASSERT_TRUE(waitForPages(1));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(shownIds(), ids(0, 7));
    // Seven records out of a total of seven with hasNext 0 leave nothing to load, so the footer
    // stays hidden.
    EXPECT_FALSE(footerShown());
    EXPECT_EQ(navigation->navigationBar()->topItem()->title(), "消息");
    EXPECT_EQ(page->mTableView->heightForRow(IndexPath{0, 0}), 69);
    EXPECT_EQ(row(0)->kefuNameLab->text(), "店0");
    EXPECT_EQ(row(0)->headImgView->imageAddress, std::string(kImageBase) + "shop/0.png");
    EXPECT_EQ(row(1)->headImgView->imageAddress, "http://127.0.0.1:1/cdn/head.png");
}

TEST_F(XnKeFuMessageVCTest, LoadMoreAppendsTheNextPageAndReloadingStartsAgainFromTheFirst) {
    // The three replies are consumed in request order: page 1, page 2, then page 1 again for the
    // pull-down.
    server.replyOnce(kRecordsPath, recordsPage(0, 10, 25, 1));
    server.replyOnce(kRecordsPath, recordsPage(10, 10, 25, 1));
    server.replyOnce(kRecordsPath, recordsPage(0, 10, 25, 1));
    open();
    ASSERT_TRUE(waitForPages(1));
    EXPECT_EQ(shownIds(), ids(0, 10));
    EXPECT_TRUE(footerShown());
    // `page` holds the next page number to ask for, so after page 1 has loaded it reads 2.
    EXPECT_EQ(page->page, 2);

    ASSERT_TRUE(ScreenDriver::showFooter(page->mTableView.get()));
    ASSERT_TRUE(waitForPages(2));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(shownIds().size(), 20u);
    // The second page is appended to the first, giving 20 records, and the counter moves on to 3.
    EXPECT_EQ(page->page, 3);

    // The pull-down starts the list afresh: the first page again, nothing shown twice.
    ASSERT_TRUE(ScreenDriver::pullDown(page->mTableView.get()));
    ASSERT_TRUE(waitForPages(3));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(shownIds(), ids(0, 10));
    EXPECT_EQ(page->page, 2);
}

TEST_F(XnKeFuMessageVCTest, DeletingARecordRebuildsTheListFromTheFirstPage) {
    server.replyOnce(kRecordsPath, recordsPage(0, 10, 25, 1));
    server.replyOnce(kRecordsPath, recordsPage(10, 10, 25, 1));
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(ScreenDriver::showFooter(page->mTableView.get()));
    ASSERT_TRUE(waitForPages(2));
    ASSERT_EQ(shownIds().size(), 20u);

    // The delete reply is kept for every call, while the records replies below are queued once
    // each.
    server.reply(kDeletePath, Reply::text(R"(0({"code":"0","msg":"删除成功","obj":{}}))"));
    // After the delete the back end lists r0 and r2 .. r10 on its first page.
    Reply afterDelete = recordsPage(0, 11, 24, 1);
    // Eleven rows r0..r10 with index 1 erased leave r0 and r2..r10, which is ten records, a full
    // page.
    auto json = nlohmann::json::parse(afterDelete.body.substr(2, afterDelete.body.size() - 3));
    json["obj"]["rows"].erase(1);
    server.replyOnce(kRecordsPath, Reply::text("0(" + json.dump() + ")"));
    // Section 1 holds r1, the record that is deleted.
    ASSERT_TRUE(page->mTableView->swipeToDeleteRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_TRUE(waitForPages(3));
    std::vector<nlohmann::json> deleted;
    for (const auto& request : server.requests()) {
        if (request.path == kDeletePath) {
            deleted.push_back(nlohmann::json::parse(request.form()["data"], nullptr, false));
        }
    }
    // The delete request carries only the record id.
    EXPECT_EQ(deleted, (std::vector<nlohmann::json>{{{"id", "r1"}}}));
    // A successful delete reloads from page 1 and replaces all 20 shown records rather than
    // removing one row locally.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    auto expected = ids(0, 11);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(shownIds(), expected);
    // The back end's message is shown to the user as is.
    EXPECT_NE(ScreenDriver::findViewByText("删除成功"), nullptr);
}

TEST_F(XnKeFuMessageVCTest, DeletingTheOnlyRecordEmptiesTheList) {
    server.replyOnce(kRecordsPath, recordsPage(0, 1, 1, 0));
    server.replyOnce(kRecordsPath, recordsPage(0, 0, 0, 0));
    server.reply(kDeletePath, Reply::text(R"(0({"code":"0","msg":"删除成功","obj":{}}))"));
    open();
    ASSERT_TRUE(waitForPages(1));
    // Deleting the last record still triggers a reload, and the empty reply leaves nothing on
    // screen.
    ASSERT_TRUE(page->mTableView->swipeToDeleteRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(waitForPages(2));
    EXPECT_TRUE(shownIds().empty());
}

TEST_F(XnKeFuMessageVCTest, AnEmptyListSaysSoInFrontOfItUntilRecordsCome) {
    server.replyOnce(kRecordsPath, recordsPage(0, 0, 0, 0));
    server.replyOnce(kRecordsPath, recordsPage(0, 2, 2, 0));
    open();
    ASSERT_TRUE(waitForPages(1));
    EXPECT_TRUE(shownIds().empty());
    ASSERT_TRUE(errorShown());
    EXPECT_EQ(page->errorLbl->text(), "没有数据");
    // For an empty list the reload button stays hidden, unlike the load-failure case.
    EXPECT_FALSE(page->errorBtn->isVisible()) << "nothing to load again";
    const auto& label = *page->errorLbl;
    // Hit-testing the middle of the label checks that the tip sits above the table and is not
    // covered by it.
    const auto* hit = page->view()->hitTest(
        label.convertPointToView({label.bounds().midX(), label.bounds().midY()}, page->view().get()));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOfView(page->errorTipView.get())) << "the text lies over the list";

    // A login/logout notification with an empty payload is enough to reload from the first page.
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr, {});
    ASSERT_TRUE(waitForPages(2));
    EXPECT_EQ(shownIds(), ids(0, 2));
    EXPECT_FALSE(errorShown());
}

TEST_F(XnKeFuMessageVCTest, OnlyClearableRecordsCanBeDeleted) {
    // Every record is marked not clearable, so swiping must be refused.
    server.reply(kRecordsPath, recordsPage(0, 2, 2, 0, false));
    open();
    ASSERT_TRUE(waitForPages(1));
    EXPECT_FALSE(page->mTableView->swipeToDeleteRowAtIndexPath(IndexPath{0, 0}));
    // Idling the loop gives any delete request a chance to be sent before the check below.
    loop().runUntilIdle();
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.path, kDeletePath);
    }
    EXPECT_EQ(shownIds(), ids(0, 2));
}

TEST_F(XnKeFuMessageVCTest, FailuresCoverThePageAndReloadFromTheFirstPage) {
    const struct {
        const char* name;
        Reply reply;
        const char* message;
    } cases[] = {
        {"login needed", Reply::text(R"(0({"code":"onlogin","msg":"未登录，请先登录"}))"),
         "未登录，请先登录"},
        {"refused without a message", Reply::text(R"(0({"code":"-1"}))"), "数据加载失败"},
        {"no reply", Reply::closed(), "数据加载失败"},
    };
    // Each case covers a back-end error code with a message, an error code without one (which
    // falls back to 数据加载失败), and a closed connection. All of them end in the same error status.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes pagesAsked count only this case's requests. open() then builds a
        // fresh page each time.
        server.clearRequests();
        server.replyOnce(kRecordsPath, c.reply);
        server.replyOnce(kRecordsPath, recordsPage(0, 3, 3, 0));
        open();
        ASSERT_TRUE(waitForPages(1));
        EXPECT_TRUE(errorShown());
        EXPECT_EQ(page->errorStatus, XnKeFuMessageVC::kErrorLoadFailed);
        EXPECT_EQ(page->errorLbl->text(), c.message);
        EXPECT_TRUE(shownIds().empty());

        // The reload button asks for page 1 again and hides the tip once the list arrives.
        ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
        ASSERT_TRUE(waitForPages(2));
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
        EXPECT_FALSE(errorShown());
        EXPECT_EQ(shownIds(), ids(0, 3));
    }
}

TEST_F(XnKeFuMessageVCTest, AFailedDeleteKeepsTheList) {
    server.reply(kRecordsPath, recordsPage(0, 3, 3, 0));
    server.reply(kDeletePath, Reply::text(R"(0({"code":"-1","msg":"记录不存在"}))"));
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(page->mTableView->swipeToDeleteRowAtIndexPath(IndexPath{2, 0}));
    // A failed delete has no progress-based end to wait on, so the wait ends when the error tip
    // appears.
    ASSERT_TRUE(runUntil([&] { return errorShown(); }));
    EXPECT_EQ(page->errorLbl->text(), "记录不存在");
    // A refused delete sends no new records request and leaves all three records on screen.
    EXPECT_EQ(pagesAsked().size(), 1u);
    EXPECT_EQ(shownIds(), ids(0, 3));
}

TEST_F(XnKeFuMessageVCTest, WithoutALoginTheLoginComesFirstAndALoginLoadsTheList) {
    server.reply(kRecordsPath, recordsPage(0, 2, 2, 0));
    open(false);
    loop().runUntilIdle();
    auto login = vomo::test::presentedLogin(*navigation);
    ASSERT_NE(login, nullptr);
    // Without a login the records path is never called. The presented login is checked for urlType
    // 0.
    EXPECT_EQ(login->urlType, 0);
    EXPECT_TRUE(pagesAsked().empty());

    // The login is dismissed first, and only the loginsuccess notification starts the first load.
    navigation->dismissViewControllerAnimated(false);
    platform::foundation::NotificationCenter::defaultCenter().post(
        "UserLoginOrLogoutSuccess", nullptr, nlohmann::json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(waitForPages(1));
    EXPECT_EQ(shownIds(), ids(0, 2));
}

TEST_F(XnKeFuMessageVCTest, PushedWithoutALoginItPresentsTheLoginOverTheStack) {
    defaults().setBool(false, "UserHasLogin");
    navigation = std::make_shared<vomo::BWCustomNavigationController>(
        std::make_shared<platform::ui::ViewController>());
    show(navigation);
    page = std::dynamic_pointer_cast<XnKeFuMessageVC>(
        platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
            "XnKeFuMessageVC"));
    // Even when pushed onto an existing stack, the page stays on top while the login is presented
    // modally from the navigation controller.
    navigation->pushViewController(page, true);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    auto presented =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::test::FakeSignIn>(presented->topViewController()), nullptr);
    EXPECT_TRUE(presented->isShown());
}

TEST_F(XnKeFuMessageVCTest, LeavingWhileLoadingTakesTheIndicatorAway) {
    auto slow = recordsPage(0, 2, 2, 0);
    // The 0.2-second delay keeps the request in flight while the page is popped.
    slow.delaySeconds = 0.2;
    server.reply(kRecordsPath, slow);
    defaults().setBool(true, "UserHasLogin");
    navigation = std::make_shared<vomo::BWCustomNavigationController>(
        std::make_shared<platform::ui::ViewController>());
    show(navigation);
    page = std::dynamic_pointer_cast<XnKeFuMessageVC>(
        platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
            "XnKeFuMessageVC"));
    navigation->pushViewController(page, false);
    // The indicator is already up right after a non-animated push, before any loop run.
    ASSERT_TRUE(loadingShown());
    navigation->popViewControllerAnimated(false);
    // Waiting on the record array shows that the late reply was still handled after the pop, and
    // the indicator must be removed by then.
    ASSERT_TRUE(runUntil([&] { return !page->allArray.empty(); }));
    EXPECT_FALSE(loadingShown());
}

TEST_F(XnKeFuMessageVCTest, ATapReopensTheShopsChat) {
    Reply reply = recordsPage(0, 2, 2, 0);
    auto json = nlohmann::json::parse(reply.body.substr(2, reply.body.size() - 3));
    // An empty setting id makes a row inert: tapping it presents nothing and opens no chat.
    json["obj"]["rows"][1]["xnSettingId"] = "";
    server.reply(kRecordsPath, Reply::text("0(" + json.dump() + ")"));
    open();
    ASSERT_TRUE(waitForPages(1));

    // A record without a setting id cannot be opened.
    ASSERT_TRUE(ScreenDriver::tapRow(page->mTableView.get(), IndexPath{1, 0}));
    loop().runUntilIdle();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(platform::services::ChatService::shared().chats().empty());

    ASSERT_TRUE(ScreenDriver::tapRow(page->mTableView.get(), IndexPath{0, 0}));
    loop().runUntilIdle();
    // Tapping clears the table selection.
    EXPECT_FALSE(page->mTableView->indexPathForSelectedRow().has_value());
    auto presented =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto chat =
        std::dynamic_pointer_cast<platform::services::ChatViewController>(presented->topViewController());
    ASSERT_NE(chat, nullptr);
    // The chat is opened with the record's setting id, the page title 消息页面 and goods-info types
    // "0", and the page keeps that setting id.
    EXPECT_EQ(chat->settingId, "vm_0");
    EXPECT_EQ(chat->pageTitle, "消息页面");
    EXPECT_EQ(chat->goodsInfo.appGoodsInfoType, "0");
    EXPECT_EQ(chat->goodsInfo.clientGoodsInfoType, "0");
    EXPECT_FALSE(chat->pushOrPresent);
    EXPECT_EQ(page->xnSettingIdStr, "vm_0");
}

}  // namespace
