/*
 * Drives the flash-sale list screen through the fixture's test server and window. Each test opens
 * the screen inside a navigation controller, answers its loads at one path with canned replies,
 * and then checks the rows, the header, the error view and the page and slot each request asked
 * for. Replies are built by goodsList, slotList and sale and wrapped by jsonp. In these tests the
 * answer is queued (open, load, replyOnce, heldBack) before the action that triggers the load, and
 * settle then waits for it. The loads helper turns every recorded request into a "pageNo timeId"
 * string, which is how the tests tell which page and slot a trigger asked for.
 */
#include "app/Promotion/IndexSeckillVC.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/SeckillGoodListCell.h"
#include "app/Promotion/SeckillListCell.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Common/AppScreenFixture.h"
#include "tests/support/RowInView.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using vomo::IndexSeckillVC;
using vomo::SeckillGoodListCell;
using vomo::SeckillListCell;
using Reply = vomo::test::TestServer::Reply;
namespace ui = platform::ui;

// Every load the screen makes posts to this path; the tests queue replies for it and read its
// recorded requests back.
constexpr const char* kPath = "/dezi/app/index_page/secKill.ihtml";

/// `count` goods named "<prefix>0", "<prefix>1", … in state "2".
json goodsList(const std::string& prefix, int count) {
    // Each goods takes a distinct name, picture path and productId from its index, so a row's name
    // tells which reply and position it came from ("b0" is the first goods of a page built with
    // prefix "b").
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"imgUrl", "goods/" + std::to_string(i) + ".png"},
                        {"productName", prefix + std::to_string(i)},
                        {"price", "9.90"},
                        {"marketPrice", "15.80"},
                        {"showBuyState", "2"},
                        {"showBuyStateName", "马上抢"},
                        {"productId", "SKU" + std::to_string(i)}});
    }
    return list;
}

json slotList(int count) {
    json list = json::array();
    // Slot i takes the i-th time and the id "T<i>", which is the timeId a tap on that slot sends.
    // Only the first slot is marked as running, and the tests pass counts from zero to three.
    const char* times[] = {"10:00", "14:00", "20:00"};
    for (int i = 0; i < count; ++i) {
        list.push_back({{"imgUrl", "banner/flash-" + std::to_string(i) + ".png"},
                        {"timeHourMinute", times[i]},
                        {"timeId", "T" + std::to_string(i)},
                        {"timeInfo", i == 0 ? "抢购中" : "即将开始"}});
    }
    return list;
}

/// A code "0" reply: the goods, the slots, "hasNext" and the running sale's time left.
json sale(const json& goods, int slots = 3, int hasNext = 0, const json& timeRemain = "3725000") {
    // With the default time left of 3725000 ms the header reads 01 02 05, because 3725 s is one
    // hour, two minutes and five seconds.
    return {{"code", "0"},
            {"obj",
             {{"hasNext", hasNext},
              {"grabeTime", {{"imgUrl", "banner/flash.png"}}},
              {"data", goods},
              {"grabeTimes", slotList(slots)},
              {"adwords", "每日三场"},
              {"timeRemainName", "距本场结束"},
              {"timeRemain", timeRemain}}}};
}

Reply jsonp(const json& body) {
    // The endpoint answers inside a "0(…)" wrapper, so every JSON body is sent that way; a test
    // that wants no usable reply uses Reply::closed instead.
    return Reply::text("0(" + body.dump() + ")");
}

class IndexSeckillVCTest : public vomo::test::AppScreenFixture {
  protected:
    void registerInterfaceFiles() override { vomo::InterfaceFiles::registerAll(); }

    void TearDown() override {
        // Held replies are released first so that settle can drain them. The screen and navigation
        // controller are then dropped before the fixture's own teardown.
        server.releaseHeld();
        EXPECT_TRUE(settle());
        screen.reset();
        navigation.reset();
        AppScreenFixture::TearDown();
    }

    /// Opens the list over a plain root screen, its first load answered by `first` (waited for unless
    /// `wait` is false).
    void open(const Reply& first, bool wait = true) {
        // The location is cached before the screen exists because the first load sends latitude
        // and longitude, and the first test compares them with these values.
        vomo::LocationModel place;
        place.latitude = 20.03;
        place.longitude = 110.34;
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
        // This is queued before the push because showing the screen starts its first load.
        server.replyOnce(kPath, first);
        screen = std::dynamic_pointer_cast<IndexSeckillVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "IndexSeckillVC"));
        ASSERT_NE(screen, nullptr);
        screen->setTitileStr("限时秒杀");
        navigation =
            std::make_shared<vomo::BWCustomNavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        // Covered cases pass false because they must push another screen while the held reply is
        // still out.
        if (wait) {
            ASSERT_TRUE(settle());
        }
    }

    /// Answers the next load with `reply`, runs `action` and waits for the reply.
    void load(const json& reply, const std::function<void()>& action) {
        server.replyOnce(kPath, jsonp(reply));
        action();
        ASSERT_TRUE(settle());
    }

    /// "pageNo timeId" of every load so far.
    std::vector<std::string> loads() const {
        std::vector<std::string> out;
        for (const auto& request : requestsTo(kPath)) {
            // The data is parsed without exceptions, and a missing pageNo or timeId shows as "?".
            // An empty timeId leaves a trailing space, so the running sale's first page reads "1
            // ".
            const auto data = json::parse(request.form()["data"], nullptr, false);
            out.push_back(data.value("pageNo", "?") + " " + data.value("timeId", "?"));
        }
        return out;
    }
    std::string lastLoad() const {
        const auto all = loads();
        // Empty when no load has been sent yet.
        return all.empty() ? std::string() : all.back();
    }

    // Section 1 holds the goods; section 0 holds the header row that header() reads.
    long goodsRows() const { return screen->mTableView->numberOfRowsInSection(1); }
    /// The name row `row` shows, read with the row scrolled into view and the list then put back where it
    /// was; the footer is kept from loading more on the way, since only the reading scrolled there.
    std::string goodsName(long row) const {
        auto& table = *screen->mTableView;
        auto footer = ui::RefreshAutoFooter::footerOf(table);
        const bool automatic = footer->automaticallyRefresh;
        footer->automaticallyRefresh = false;
        const ui::Point offset = table.contentOffset();
        auto cell =
            std::dynamic_pointer_cast<SeckillGoodListCell>(vomo::test::rowInView(table, IndexPath{1, row}));
        const std::string name = cell ? cell->goodNameLab->text() : std::string("(no row)");
        // The offset is restored while the footer is still switched off, so neither scroll can
        // start a load-more.
        table.setContentOffset(offset);
        footer->automaticallyRefresh = automatic;
        return name;
    }
    std::shared_ptr<SeckillListCell> header() const {
        return std::dynamic_pointer_cast<SeckillListCell>(
            vomo::test::rowInView(*screen->mTableView, IndexPath{0, 0}));
    }
    /// Taps slot `index` of the header's three-slot layout.
    void tapSlot(long index) {
        auto cell = header();
        ASSERT_NE(cell, nullptr);
        // The header cell's three buttons in slot order; tapping the second sends that slot's
        // timeId, which is "T1" in these replies.
        const std::shared_ptr<ui::Button> buttons[] = {cell->actionBtn1, cell->actionBtn2, cell->actionBtn3};
        buttons[index]->sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    bool footerHidden() const { return ui::RefreshAutoFooter::footerOf(*screen->mTableView)->isHidden(); }
    bool shows(const std::string& text) const { return ui::ScreenDriver::findViewByText(text) != nullptr; }

    std::shared_ptr<IndexSeckillVC> screen;
    std::shared_ptr<vomo::BWCustomNavigationController> navigation;
};

// A first page of ten with hasNext 1 keeps the footer. A second page of three with hasNext 0 is
// appended (10 + 3 = 13 rows) and hides it. Tapping slot two starts over at page 1 with timeId T1
// and replaces the rows with the reply's two goods. It keeps the three slots already held,
// although the reply carries only one.
TEST_F(IndexSeckillVCTest, PagesThroughTheRunningSaleAndFollowsATappedSlot) {
    open(jsonp(sale(goodsList("a", 10), 3, 1)));
    // Only the first request is checked for page size and location; later requests are compared
    // through loads().
    const auto first = json::parse(requestsTo(kPath).at(0).form()["data"]);
    EXPECT_EQ(first["pageSize"], "10");
    EXPECT_NEAR(std::stod(first["latitude"].get<std::string>()), 20.03, 1e-4);
    EXPECT_NEAR(std::stod(first["longitude"].get<std::string>()), 110.34, 1e-4);
    EXPECT_EQ(loads(), std::vector<std::string>{"1 "});
    EXPECT_EQ(goodsRows(), 10);
    EXPECT_FALSE(footerHidden());

    load(sale(goodsList("b", 3), 3, 0), [&] { screen->loadMore(); });
    EXPECT_EQ(lastLoad(), "2 ");
    EXPECT_EQ(goodsRows(), 13);
    EXPECT_EQ(goodsName(10), "b0") << "the second page goes under the first";
    EXPECT_TRUE(footerHidden());

    load(sale(goodsList("c", 2), 1, 0), [&] { tapSlot(1); });
    EXPECT_EQ(lastLoad(), "1 T1");
    EXPECT_EQ(goodsRows(), 2);
    EXPECT_EQ(screen->grabeTimesArray.size(), 3u) << "a slot's load keeps the slots";
    EXPECT_TRUE(footerHidden());
}

TEST_F(IndexSeckillVCTest, EachTriggerAsksForItsPageAndSlot) {
    open(jsonp(sale(goodsList("a", 10), 3, 1)));
    struct Trigger {
        const char* name;
        std::function<void()> action;
        const char* sent;
        long rows;
    };
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // Each trigger is answered by ten goods named after it with hasNext 1, so the rows grow to
    // twenty on a load-more and drop back to ten on anything that starts at page 1. The timeId
    // column shows which triggers keep the tapped slot: load-more and the foreground notification
    // keep T2, while the countdown's end goes back to the running sale.
    const Trigger triggers[] = {
        {"load more on the running sale", [&] { screen->loadMore(); }, "2 ", 20},
        {"pull-to-refresh on the running sale", [&] { screen->refreshData(); }, "1 ", 10},
        {"the third slot", [&] { tapSlot(2); }, "1 T2", 10},
        {"load more on the slot", [&] { screen->loadMore(); }, "2 T2", 20},
        {"the foreground's refresh on the slot", [&] { center.post("seckillListFuc"); }, "1 T2", 10},
        {"the countdown's end", [&] { screen->seckillListTimeOut(); }, "1 ", 10},
        {"load more after the end", [&] { screen->loadMore(); }, "2 ", 20},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        load(sale(goodsList(trigger.name, 10), 3, 1), trigger.action);
        EXPECT_EQ(lastLoad(), trigger.sent);
        EXPECT_EQ(goodsRows(), trigger.rows);
        // The last row's name ends with this trigger's ninth goods, which shows the rows came from
        // this reply and not from an earlier one.
        EXPECT_EQ(goodsName(trigger.rows - 1), std::string(trigger.name) + "9");
    }

    // The error view's button reloads only after a load failure.
    load({{"code", "-1"}}, [&] { screen->refreshData(); });
    EXPECT_EQ(screen->errorStatus, IndexSeckillVC::kErrorLoadFailed);
    load(sale(goodsList("again", 1)),
         [&] { screen->errorBtn->sendActionsForControlEvents(ui::Control::TouchUpInside); });
    EXPECT_EQ(lastLoad(), "1 ");
    EXPECT_TRUE(screen->errorTipView->isHidden());

    // Taps that name no slot held change nothing.
    const auto sent = loads().size();
    // A standalone button carries the tag. None of these tags names a held slot, and 100 is tried
    // only after the slot list has been cleared, so no load may go out and timeId stays empty.
    ui::Button stray;
    stray.tag = 105;
    screen->seckillListCellBtnClick(stray);
    stray.tag = 99;
    screen->seckillListCellBtnClick(stray);
    screen->grabeTimesArray.clear();
    stray.tag = 100;
    screen->seckillListCellBtnClick(stray);
    EXPECT_TRUE(settle());
    EXPECT_EQ(loads().size(), sent);
    EXPECT_EQ(screen->timeId, "");
}

// One reply and what the list must then show. bySlot sends the reply for a slot tap after a normal
// first load. covered pushes another screen over the list while the reply is held back. errorText
// is the error label expected together with the retry button, and emptySlotText says whether the
// empty-slot text is on screen.
struct ReplyCase {
    const char* name;
    std::optional<json> reply;  // none: the connection closes without a reply
    bool bySlot;
    bool covered;
    long rows;        // goods rows shown; -1: the table shows nothing
    bool noSaleView;  // "cat" and "目前没有秒杀活动,敬请期待。。"
    const char* errorText;
    bool emptySlotText;
};

TEST_F(IndexSeckillVCTest, EachReplyShowsWhatItSays) {
    const json noGoods = json::array();
    // Without slots, a visible list shows the no-sale view and no sections, but a list that is
    // covered when that reply lands keeps its two goods rows. An empty slot shows its text only
    // when the list is not covered. Code -1 shows the reply's msg, or the default failure text,
    // whether the code is a string or a number. Code 1 shows the no-sale view. Any other code, and
    // a closed connection, show no rows and no error view.
    const ReplyCase cases[] = {
        {"slots and goods", sale(goodsList("g", 2)), false, false, 2, false, nullptr, false},
        {"slots, no goods", sale(noGoods), false, false, 0, false, nullptr, false},
        {"no slots", sale(goodsList("g", 2), 0), false, false, -1, true, nullptr, false},
        {"no slots, covered", sale(goodsList("g", 2), 0), false, true, 2, false, nullptr, false},
        {"a slot without goods", sale(noGoods), true, false, 0, false, nullptr, true},
        {"a slot without goods, covered", sale(noGoods), true, true, 0, false, nullptr, false},
        {"-1 with a message", json{{"code", "-1"}, {"msg", "系统繁忙"}}, false, false, -1, false, "系统繁忙",
         false},
        {"-1 without one", json{{"code", -1}}, false, false, -1, false, "数据加载失败", false},
        {"1", json{{"code", "1"}, {"msg", "x"}}, false, false, -1, true, nullptr, false},
        {"another code", json{{"code", "5"}, {"obj", sale(goodsList("g", 2))["obj"]}}, false, false, -1,
         false, nullptr, false},
        {"no reply", std::nullopt, false, false, -1, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared so the count waited for below starts from zero in each case.
        server.clearRequests();
        Reply reply = c.reply ? jsonp(*c.reply) : Reply::closed();
        if (c.covered) {
            // Held back so the test can push a cover screen before the reply arrives.
            reply = Reply::heldBack(reply);
        }
        if (c.bySlot) {
            open(jsonp(sale(goodsList("first", 4))));
            server.replyOnce(kPath, reply);
            tapSlot(1);
        } else {
            open(reply, !c.covered);
        }
        if (c.covered) {
            // Covered while the reply is on its way.
            ASSERT_TRUE(runUntil([&] { return requestsTo(kPath).size() == (c.bySlot ? 2u : 1u); }));
            navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
            // Lets the cover appear and the list disappear before the held reply is released.
            loop().runUntilIdle();
            server.releaseHeld();
        }
        ASSERT_TRUE(settle());
        // A rows value of -1 means the table has no sections at all; otherwise both the header
        // section and the goods section are there.
        if (c.rows < 0) {
            EXPECT_EQ(screen->mTableView->numberOfSections(), 0) << "the list shows no rows";
        } else {
            EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
            EXPECT_EQ(goodsRows(), c.rows);
        }
        // The no-sale view is recognised by its label text on a visible error view.
        const bool noSale =
            !screen->errorTipView->isHidden() && screen->errorLbl->text() == "目前没有秒杀活动,敬请期待。。";
        EXPECT_EQ(noSale, c.noSaleView);
        if (c.noSaleView) {
            EXPECT_TRUE(screen->errorBtn->isHidden());
            ASSERT_NE(screen->catImage(), nullptr);
            EXPECT_FALSE(screen->catImage()->isHidden());
        }
        if (c.errorText != nullptr) {
            EXPECT_FALSE(screen->errorTipView->isHidden());
            EXPECT_EQ(screen->errorLbl->text(), c.errorText);
            EXPECT_FALSE(screen->errorBtn->isHidden());
            EXPECT_EQ(screen->errorBtn->currentTitle(), "重新加载");
            EXPECT_EQ(screen->errorStatus, IndexSeckillVC::kErrorLoadFailed);
        } else if (!c.noSaleView) {
            EXPECT_TRUE(screen->errorTipView->isHidden());
        }
        EXPECT_EQ(shows("当前时间段无秒杀商品"), c.emptySlotText);
        // Everything from this case is dropped and the loop drained, so the next case opens a
        // fresh screen over a fresh navigation controller.
        screen.reset();
        navigation.reset();
        window->setRootViewController(nullptr);
        loop().runUntilIdle();
    }
}

TEST_F(IndexSeckillVCTest, TheNoSaleViewAddsItsPictureOnceAndALoadFailureHidesIt) {
    // Two code 1 replies in a row must not add a second picture to the error view.
    open(jsonp({{"code", "1"}}));
    load({{"code", "1"}}, [&] { screen->refreshData(); });
    int cats = 0;
    for (const auto& child : screen->errorTipView->subviews()) {
        cats += child == screen->catImage() ? 1 : 0;
    }
    EXPECT_EQ(cats, 1);
    EXPECT_EQ(screen->errorTipView->subviews().size(), 3u) << "button, label and one picture";
    // The picture is 120 wide and sits at half the screen width minus 60, so it is centred, and
    // 130 points above the label's top.
    const auto frame = screen->catImage()->frame();
    EXPECT_EQ(frame.size.width, 120);
    EXPECT_EQ(frame.origin.x, ui::Screen::mainScreen().bounds().size.width / 2 - 60);
    EXPECT_EQ(frame.origin.y, screen->errorLbl->frame().origin.y - 130);
    EXPECT_EQ(screen->errorStatus, IndexSeckillVC::kErrorNothingHere);

    // A failure after the no-sale view hides the picture and replaces the label text.
    load({{"code", "-1"}}, [&] { screen->refreshData(); });
    EXPECT_TRUE(screen->catImage()->isHidden());
    EXPECT_EQ(screen->errorLbl->text(), "数据加载失败");
}

TEST_F(IndexSeckillVCTest, TheStateButtonOpensOnlyAGoodsOnSaleAndARowOpensAny) {
    // Row 0 is on sale (state 2), row 1 is not on sale yet (state 4), and row 2 is sold out (state
    // 6) and has no productId.
    json goods = goodsList("g", 3);
    goods[1]["showBuyState"] = "4";
    goods[1]["showBuyStateName"] = "即将开始";
    goods[2]["showBuyState"] = "6";
    goods[2]["showBuyStateName"] = "已抢光";
    goods[2].erase("productId");
    open(jsonp(sale(goods)));
    auto cellAt = [&](long row) {
        return std::dynamic_pointer_cast<SeckillGoodListCell>(
            vomo::test::rowInView(*screen->mTableView, IndexPath{1, row}));
    };
    auto opened = [&]() -> std::shared_ptr<vomo::GoodsDetail> {
        // Finishes any pending push, so topViewController shows whether a detail screen opened.
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        return std::dynamic_pointer_cast<vomo::GoodsDetail>(navigation->topViewController());
    };
    auto backToList = [&] {
        // Any load the list starts on reappearing is answered by a closed connection rather than
        // by a queued sale.
        server.setDefaultReply(Reply::closed());
        navigation->popViewControllerAnimated(false);
        ASSERT_TRUE(settle());
        ASSERT_EQ(navigation->topViewController(), screen);
    };

    // The button title joins the price with the state's name.
    EXPECT_EQ(cellAt(0)->seckillGoodBtn->currentTitle(), "￥9.90 马上抢");
    cellAt(1)->seckillGoodBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(opened(), nullptr) << "a goods not on sale yet opens from its row only";
    cellAt(0)->seckillGoodBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    auto detail = opened();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "SKU0");
    EXPECT_EQ(detail->pushFromWhere, vomo::GoodsDetailFromHome);
    backToList();

    // A row opens the detail screen whatever its state, unlike the state button.
    ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 1});
    detail = opened();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "SKU1");
    backToList();

    ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 2});
    detail = opened();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "") << "a goods without productId opens with none";
    EXPECT_EQ(detail->pushFromWhere, vomo::GoodsDetailFromHome);
    backToList();

    // The row that showed a goods on sale now shows a sold-out one: its button does nothing.
    std::swap(goods[0], goods[2]);
    load(sale(goods), [&] { screen->refreshData(); });
    cellAt(0)->seckillGoodBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(opened(), nullptr);
    EXPECT_FALSE(cellAt(0)->seckillGoodBgImg->isHidden());
}

TEST_F(IndexSeckillVCTest, TheBackToTopButtonShowsBelowFiftyPointsAndScrollsToTheTop) {
    open(jsonp(sale(goodsList("g", 10))));
    // The button sits 60 points from the view's right edge and 100 from its bottom, and is 40
    // wide.
    const auto frame = screen->topBtn->frame();
    const auto bounds = screen->view()->bounds();
    EXPECT_EQ(frame.origin.x, bounds.size.width - 60);
    EXPECT_EQ(frame.origin.y, bounds.size.height - 100);
    EXPECT_EQ(frame.size.width, 40);
    struct OffsetCase {
        bool shownBefore;
        double dragStart;
        double offset;
        bool shown;
    };
    // Each case sets the previous visibility and the drag start, then scrolls. An offset of 49
    // hides a shown button and 51 shows a hidden one. At exactly 50, a move up from 60 hides the
    // button, while moves from 40 or 50 leave it as it was.
    const OffsetCase cases[] = {
        {true, 0, 49, false}, {false, 0, 51, true},   {true, 60, 50, false},
        {true, 40, 50, true}, {false, 40, 50, false}, {false, 50, 50, false},
    };
    auto& table = *screen->mTableView;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dragStart) + " -> " + std::to_string(c.offset));
        screen->topBtn->setHidden(!c.shownBefore);
        screen->lastContentOffset = c.dragStart;
        table.setContentOffset(ui::Point{0, c.offset});
        EXPECT_EQ(!screen->topBtn->isHidden(), c.shown);
    }

    // A drag records where it began.
    table.setContentOffset(ui::Point{0, 300});
    table.drag(ui::Point{0, 100});
    EXPECT_EQ(screen->lastContentOffset, 300);

    screen->topBtn->setHidden(false);
    screen->topBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // Waits up to 2 for the animated scroll to reach an offset of -64; the button is hidden once
    // the scroll gets there.
    ASSERT_TRUE(runUntil([&] { return table.contentOffset().y == -64; }, 2));
    EXPECT_TRUE(screen->topBtn->isHidden());
}

TEST_F(IndexSeckillVCTest, AReplyOvertakenByANewerSlotOrRefreshIsDropped) {
    open(jsonp(sale(goodsList("first", 10), 3, 1)));
    // The first slot's reply is held back so the second slot's answer lands first.
    server.replyOnce(kPath, Reply::heldBack(jsonp(sale(goodsList("slot1-", 3)))));
    tapSlot(1);
    ASSERT_TRUE(runUntil([&] { return loads().size() == 2; }));
    server.replyOnce(kPath, jsonp(sale(goodsList("slot2-", 2))));
    tapSlot(2);
    ASSERT_TRUE(runUntil([&] { return goodsRows() == 2; }));
    server.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(goodsRows(), 2);
    EXPECT_EQ(goodsName(0), "slot2-0") << "the first slot's late reply is dropped";
    EXPECT_EQ(screen->timeId, "T2");

    // A load-more overtaken by a refresh, and a load-more asked for while the refresh is out.
    load(sale(goodsList("p1-", 10), 3, 1), [&] { screen->refreshData(); });
    server.replyOnce(kPath, Reply::heldBack(jsonp(sale(goodsList("late-", 10), 3, 1))));
    screen->loadMore();
    ASSERT_TRUE(runUntil([&] { return loads().size() == 5; }));
    server.replyOnce(kPath, Reply::heldBack(jsonp(sale(goodsList("fresh-", 10), 3, 1))));
    screen->refreshData();
    ASSERT_TRUE(runUntil([&] { return loads().size() == 6; }));
    screen->loadMore();
    // Releases both held replies. The late load-more's goods must not be appended to the fresh
    // list, which leaves ten rows and the next page at 2.
    server.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads().size(), 6u) << "no load-more while a new list is on its way";
    EXPECT_EQ(goodsRows(), 10);
    EXPECT_EQ(goodsName(0), "fresh-0");
    EXPECT_EQ(screen->pageNo, 2);
}

TEST_F(IndexSeckillVCTest, ASaleThatHadEndedReloadsOnceAndTheCountNeverJumpsBack) {
    // The time left is already negative, so the seconds show 00. Later loads are answered with the
    // same ended sale again.
    open(jsonp(sale(goodsList("g", 2), 3, 0, -5000)));
    auto cell = header();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->secLabel->text(), "00");
    server.reply(kPath, jsonp(sale(goodsList("g", 2), 3, 0, "-5000")));
    advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads(), (std::vector<std::string>{"1 ", "1 "})) << "one reload at the first tick";
    // After five more seconds with the ended sale back there are still two loads, so an ended sale
    // reloads only once.
    advance(5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads().size(), 2u) << "a reload that brings the ended sale again does not reload again";

    // A running sale again: its end reloads as before.
    load(sale(goodsList("g", 2), 3, 0, 3000), [&] { screen->refreshData(); });
    advance(2);
    screen->mTableView->reloadData();
    EXPECT_EQ(header()->secLabel->text(), "01") << "configured again, the header shows what is left";
    // The end, two seconds later, triggers one more reload (the fourth load), and the new reply's
    // 3600000 ms shows as 01 hours.
    server.reply(kPath, jsonp(sale(goodsList("g", 2), 3, 0, 3600000)));
    advance(2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads().size(), 4u);
    EXPECT_EQ(header()->hourLabel->text(), "01");
}

TEST_F(IndexSeckillVCTest, AppearingAgainKeepsThePageToAskForNext) {
    open(jsonp(sale(goodsList("a", 10), 3, 1)));
    // After a first page with hasNext 1, the next page to ask for is 2. Covering and uncovering
    // the screen must keep that value, so the following load-more still asks for page 2 and
    // appends under the ten rows.
    EXPECT_EQ(screen->pageNo, 2);
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    loop().runUntilIdle();
    EXPECT_TRUE(screen->isHideWaitViewBool);
    navigation->popViewControllerAnimated(false);
    loop().runUntilIdle();
    EXPECT_FALSE(screen->isHideWaitViewBool);
    EXPECT_EQ(screen->title(), "限时秒杀");
    load(sale(goodsList("b", 10), 3, 1), [&] { screen->loadMore(); });
    EXPECT_EQ(lastLoad(), "2 ");
    EXPECT_EQ(goodsName(10), "b0");
}

TEST_F(IndexSeckillVCTest, TheHeaderShowsTheReplysTextsBannerAndSlots) {
    json reply = sale(goodsList("g", 1));
    open(jsonp(reply));
    auto cell = header();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->adwordsLab->text(), "每日三场");
    EXPECT_EQ(cell->timeRemainNameLab->text(), "距本场结束");
    EXPECT_EQ(cell->hourLabel->text() + cell->minLabel->text() + cell->secLabel->text(), "010205");
    // Relative picture paths from the reply are prefixed with kImageBase for the banner, the slots
    // and the goods; an absolute address is kept as it is.
    EXPECT_EQ(cell->headImgV->imageAddress, std::string(kImageBase) + "banner/flash.png");
    EXPECT_EQ(cell->timeLab2->text(), "14:00");
    EXPECT_EQ(screen->grabeTimesArray.at(0).imgUrl, std::string(kImageBase) + "banner/flash-0.png");
    EXPECT_EQ(screen->seckillArray.at(0).imgUrl, std::string(kImageBase) + "goods/0.png");

    reply["obj"]["grabeTime"]["imgUrl"] = "http://pictures.example/flash.png";
    load(reply, [&] { screen->refreshData(); });
    EXPECT_EQ(header()->headImgV->imageAddress, "http://pictures.example/flash.png");
    // Goods rows are 86 points high.
    EXPECT_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{1, 0}).size.height, 86);
}

}  // namespace
