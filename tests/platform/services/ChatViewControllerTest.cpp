/*
 * UI tests drive ChatViewController inside a window holding a tab bar, a home navigation stack and
 * a ShopPage scrolled down. ScreenDriver finds views by text, accessibility name or class. Chats
 * open the way the shop pages open them: presented in their own NavigationController with a close
 * item, or pushed onto the shop's stack with a back button. The tests check the goods card,
 * sending text into bubbles and ChatService records, history shown again on reopen, and the input
 * bar following the keyboard. They also check that leaving returns to the shop's page at its
 * scroll offset. TearDown finishes pending transitions and resets the shared keyboard, alert
 * record, application and chat service, so no state crosses tests.
 */
#include "platform/services/ChatViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace platform::services {
namespace {

using ui::ScreenDriver;

/// A shop's page the chat is opened from: a long list the shopper has scrolled down.
class ShopPage : public ui::ViewController, public ui::TableViewDataSource {
  public:
    std::shared_ptr<ui::TableView> list = ui::TableView::create(ui::Rect(0, 0, 375, 667));

    // The data source is detached so a list kept alive elsewhere cannot call back into a destroyed
    // page.
    ~ShopPage() override { list->setDataSource(nullptr); }
    // Sixty rows give room for the 900-point scroll. After closing a chat, the tests expect row 20
    // to be in view.
    long numberOfRowsInSection(ui::TableView&, long) override { return 60; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
        cell->textLabel().setText("第" + std::to_string(path.row) + "行");
        return cell;
    }

  protected:
    void viewDidLoad() override {
        setTitle("门店首页");
        list->setDataSource(this);
        view()->addSubview(list);
    }
};

class ChatViewControllerTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        ChatService::shared().reset();
        // Only init happens here. Each test chooses whether to log in.
        ChatService::shared().initSDKWithSiteId("kf_1234", "A1B2C3D4");
        auto home = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        home->tabBarItem().title = "首页";
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({home});
        window = ui::Window::create();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        shop = std::make_shared<ShopPage>();
        home->pushViewController(shop, false);
        // The push runs without animation, and letting the loop settle before scrolling makes the
        // offset apply to the page as shown.
        loop().runUntilIdle();
        shop->list->setContentOffset(ui::Point{0, 900});
    }
    void TearDown() override {
        ui::ViewController::finishPendingTransitions();
        ui::Keyboard::shared().reset();
        ui::AlertView::resetRecord();
        ui::Application::sharedApplication().reset();
        ChatService::shared().reset();
        LoopTest::TearDown();
    }

    /// The chat as the shop pages open it: presented in a stack of its own.
    std::shared_ptr<ChatViewController> presentChat(const ChatGoodsInfo& goods = {},
                                                    const std::string& settingId = "kf_1234_1418000000000") {
        // The last argument is false for a presented chat, and the title is the shop page's.
        auto chat = ChatService::shared().chatViewController(settingId, "门店首页", goods, "", false);
        // The presentation is animated, and running the loop until idle completes it.
        shop->presentViewController(std::make_shared<ui::NavigationController>(chat), true);
        loop().runUntilIdle();
        return chat;
    }
    ui::NavigationBar& barOnScreen() {
        auto* bar = dynamic_cast<ui::NavigationBar*>(
            ScreenDriver::findView([](const ui::View& v) { return v.className() == "NavigationBar"; }));
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    bool shows(const std::string& text) { return ScreenDriver::findViewByText(text) != nullptr; }
    /// The texts of the bubbles on screen, top to bottom.
    std::vector<std::string> bubbles() {
        std::vector<std::string> texts;
        for (auto* bubble : ScreenDriver::findViews(
                 [](const ui::View& v) { return v.accessibilityIdentifier == "ChatBubble"; })) {
            texts.push_back(bubble->subviews().at(0)->displayText());
        }
        return texts;
    }
    static ui::TextField* inputField() {
        return dynamic_cast<ui::TextField*>(ScreenDriver::findView([](const ui::View& v) {
            const auto* field = dynamic_cast<const ui::TextField*>(&v);
            // The input field is found by its placeholder.
            return field != nullptr && field->placeholder == "请输入消息";
        }));
    }
    bool type(const std::string& text) { return ScreenDriver::typeInto(inputField(), text); }

    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ShopPage> shop;
};

TEST_F(ChatViewControllerTest, AWhitePageUnderItsTitleWithTheGoodsCardTheTypesAskFor) {
    struct Case {
        const char* what;
        ChatGoodsInfo goods;
        bool card;
    };
    // The card's presence follows the second flag: "1" shows a card whatever the third flag is,
    // and "0" shows none.
    const Case cases[] = {
        {"goods detail", {"8800123", "1", "1", "o2o"}, true},
        {"a shop's page", {"", "0", "0", ""}, false},
        {"card for the screen only", {"8800456", "1", "0", "o2o"}, true},
        {"goods told the desk only", {"8800789", "0", "1", "o2o"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto chat = presentChat(c.goods);
        EXPECT_EQ(chat->view()->backgroundColor(), ui::Color::whiteColor());
        EXPECT_NE(barOnScreen().describe().find("门店首页"), std::string::npos) << barOnScreen().describe();
        EXPECT_EQ(shows("商品编号：" + c.goods.goodsId), c.card);
        EXPECT_EQ(shows("咨询商品"), c.card) << "the card reads as a goods to the shopper";
        // The item parameter is never rendered on screen.
        EXPECT_FALSE(shows("o2o")) << "the item parameter is the desk's";
        EXPECT_EQ(ScreenDriver::findViewByAccessibilityName("ChatGoodsCard") != nullptr, c.card);
        EXPECT_TRUE(shows("发送"));
        EXPECT_TRUE(bubbles().empty());
        EXPECT_EQ(ScreenDriver::findViewByText("第0行"), nullptr) << "the chat covers the shop's page";
        // Going back closes the presented chat, so the next case presents a fresh one.
        ASSERT_TRUE(ScreenDriver::goBack());
        loop().runUntilIdle();
    }
}

TEST_F(ChatViewControllerTest, ClosingAPresentedChatShowsTheShopsPageAsItWasLeft) {
    auto chat = presentChat();
    // A presented chat's bar has a close item on the left, the title and nothing on the right.
    EXPECT_EQ(barOnScreen().describe(), "NavigationBar: [关闭] | 门店首页 |");
    EXPECT_TRUE(ScreenDriver::tapBarButtonItem("关闭"));
    loop().runUntilIdle();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(shop->navigationController()->topViewController(), shop);
    // Closing leaves the shop's list at the offset set in SetUp.
    EXPECT_EQ(shop->list->contentOffset().y, 900);
    EXPECT_NE(ScreenDriver::findViewByText("第20行"), nullptr);
    chat.reset();
    // Index 0 is the only chat, since the service was reset in SetUp.
    EXPECT_TRUE(ChatService::shared().chats()[0].expired()) << "a closed chat is gone";
}

TEST_F(ChatViewControllerTest, APushedChatGoesBackWithTheBackButton) {
    // The last argument is true for a pushed chat, which gets the back button instead of a close
    // item.
    auto chat = ChatService::shared().chatViewController("kf_1234_1", "消息页面", {}, "", true);
    shop->navigationController()->pushViewController(chat, true);
    loop().runUntilIdle();
    EXPECT_EQ(chat->navigationItem().leftBarButtonItem(), nullptr) << "no close item on a pushed chat";
    EXPECT_TRUE(barOnScreen().showsBackButton());
    EXPECT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    EXPECT_EQ(shop->navigationController()->topViewController(), shop);
    EXPECT_EQ(shop->list->contentOffset().y, 900);
}

TEST_F(ChatViewControllerTest, SentTextsShowAsTheShoppersBubblesAndAreRecordedWithTheLogin) {
    // Logging in before sending makes each record carry the login.
    ASSERT_EQ(ChatService::shared().loginWithUserId("10086", "13800000000", "0"), 0);
    auto chat = presentChat({"8800123", "1", "1", "o2o"});
    ASSERT_TRUE(type("有货吗？"));
    ASSERT_TRUE(ScreenDriver::tapText("发送"));
    EXPECT_EQ(bubbles(), std::vector<std::string>{"有货吗？"});
    auto* field = inputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "") << "the field empties once sent";

    // Blanks alone send nothing; the return key sends as "发送" does, without the blanks around.
    ASSERT_TRUE(type("  \u3000 "));
    EXPECT_FALSE(chat->sendInput());
    // A return on blank input sends nothing either, which keeps the bubbles at one until the
    // trimmed text is sent.
    ASSERT_TRUE(type("\n"));
    ASSERT_TRUE(type(" 今天能送到吗 \n"));
    EXPECT_EQ(bubbles(), (std::vector<std::string>{"有货吗？", "今天能送到吗"}));
    EXPECT_EQ(chat->messages(), bubbles());
    EXPECT_TRUE(field->isEditing()) << "the shopper goes on typing";

    const auto& sent = ChatService::shared().sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    // The record keeps the shop's setting id and the trimmed text.
    EXPECT_EQ(sent[1].settingId, "kf_1234_1418000000000");
    EXPECT_EQ(sent[1].text, "今天能送到吗");
    ASSERT_TRUE(sent[1].login);
    EXPECT_EQ(sent[1].login->userId, "10086");
}

TEST_F(ChatViewControllerTest, AReopenedChatShowsWhatWasSentBeforeInOrderWithTheLatestInView) {
    ASSERT_EQ(ChatService::shared().loginWithUserId("10086", "13800000000", "0"), 0);
    presentChat({"8800123", "1", "1", "o2o"});
    // Each message is sent by typing it with a return.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(type("第" + std::to_string(i) + "条消息\n"));
    ASSERT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();

    // The shop's chat opened again, from another page and without a goods card.
    auto again = presentChat();
    std::vector<std::string> sent;
    for (int i = 0; i < 12; ++i)
        sent.push_back("第" + std::to_string(i) + "条消息");
    EXPECT_EQ(again->messages(), sent);
    auto* last = ScreenDriver::findViewByText("第11条消息");
    ASSERT_NE(last, nullptr) << "the latest message is in view";
    const auto* bar = ScreenDriver::findViewByAccessibilityName("ChatInputBar");
    ASSERT_NE(bar, nullptr);
    // Converting to nullptr gives window coordinates. The bottom of the last message must lie
    // above the top of the input bar.
    EXPECT_LE(last->convertRectToView(last->bounds(), nullptr).maxY(), bar->frame().minY());
    const auto shown = bubbles();
    ASSERT_FALSE(shown.empty());
    // The bubbles on screen must equal the tail of the sent list, in order.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), sent.end() - static_cast<long>(shown.size())))
        << "the bubbles on screen are the last ones, in the order sent";

    // What goes next follows them.
    ASSERT_TRUE(type("好的\n"));
    sent.push_back("好的");
    EXPECT_EQ(again->messages(), sent);
    EXPECT_EQ(bubbles().back(), "好的");
}

TEST_F(ChatViewControllerTest, LoggedOutTheChatStillSendsAndTheRecordHasNoLogin) {
    // Sent while logged out, the record has no login.
    ChatService::shared().logout();
    presentChat();
    ASSERT_TRUE(type("在吗\n"));
    EXPECT_EQ(bubbles(), std::vector<std::string>{"在吗"});
    ASSERT_EQ(ChatService::shared().sentMessages().size(), 1u);
    EXPECT_FALSE(ChatService::shared().sentMessages()[0].login);
}

TEST_F(ChatViewControllerTest, TheInputBarRidesOnTheKeyboardAndTheLastMessageStaysInView) {
    auto chat = presentChat();
    auto* bar = ScreenDriver::findViewByAccessibilityName("ChatInputBar");
    ASSERT_NE(bar, nullptr);
    const double foot = bar->frame().maxY();
    // Before typing, the bar's bottom sits at the foot of the 667-point screen.
    EXPECT_EQ(foot, 667);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(type("第" + std::to_string(i) + "条消息\n"));
    const ui::Rect keyboard = ui::Keyboard::shared().frameEnd();
    // While the keyboard is up, the bar's bottom sits on the keyboard's top edge.
    EXPECT_EQ(bar->frame().maxY(), keyboard.y());
    EXPECT_NE(ScreenDriver::findViewByText("第11条消息"), nullptr);
    auto* last = ScreenDriver::findViewByText("第11条消息");
    EXPECT_LE(last->convertRectToView(last->bounds(), nullptr).maxY(), keyboard.y() - bar->frame().height())
        << "the last message shows above the bar";

    // Leaving ends the typing and the bar goes back down.
    ASSERT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    // Leaving hides the keyboard, and the bar returns to the foot it had before typing.
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(bar->frame().maxY(), foot);
}

}  // namespace
}  // namespace platform::services
