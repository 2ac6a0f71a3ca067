/*
 * Tests the shared ChatService. initSDKWithSiteId and loginWithUserId return 0 on success and 1 on
 * failure. Login needs a successful init and a non-empty user id. chatViewController creates
 * screens that the service tracks only through weak pointers. Sent messages are kept per shop
 * setting id and per logged-in user id, so a chat shows only its own conversation. Because the
 * service is a singleton, it is reset before and after every test.
 */
#include "platform/services/ChatService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LoopTest.h"

namespace platform::services {
namespace {

class ChatServiceTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        ChatService::shared().reset();
    }
    void TearDown() override {
        ChatService::shared().reset();
        LoopTest::TearDown();
    }
    ChatService& chat() { return ChatService::shared(); }
};

TEST_F(ChatServiceTest, LoginNeedsTheLibraryInitialisedAndAUserId) {
    struct Case {
        const char* what;
        std::string site, key, user;
        int initResult, loginResult;
    };
    // An empty site or key fails init with 1, and the login that follows fails too. An empty user
    // id fails only the login.
    const Case cases[] = {
        {"initialised", "kf_1234", "A1B2C3D4-E5F6-4789-9ABC-DEF012345678", "10086", 0, 0},
        {"no site", "", "A1B2C3D4-E5F6-4789-9ABC-DEF012345678", "10086", 1, 1},
        {"no key", "kf_1234", "", "10086", 1, 1},
        {"no user id", "kf_1234", "A1B2C3D4-E5F6-4789-9ABC-DEF012345678", "", 0, 1},
    };
    for (const auto& c : cases) {
        // Each case resets first, so an earlier successful init cannot let this case's login
        // succeed.
        chat().reset();
        EXPECT_EQ(chat().initSDKWithSiteId(c.site, c.key), c.initResult) << c.what;
        EXPECT_EQ(chat().loginWithUserId(c.user, "13800000000", "0"), c.loginResult) << c.what;
        EXPECT_EQ(chat().currentLogin().has_value(), c.loginResult == 0) << c.what;
    }
    ASSERT_EQ(chat().initSDKWithSiteId("kf_1234", "key"), 0);
    ASSERT_EQ(chat().loginWithUserId("10086", "13800000000", "0"), 0);
    // The login keeps the third argument as userLevel.
    EXPECT_EQ(chat().currentLogin()->userLevel, "0");
    chat().logout();
    EXPECT_FALSE(chat().currentLogin());
}

TEST_F(ChatServiceTest, ChatScreensAreRecordedAndShowTheirTitle) {
    ChatGoodsInfo goods{"8800123", "1", "1", "o2o"};
    auto screen = chat().chatViewController("kf_1234_1418000000000", "商品详情", goods, "o2o", false);
    ASSERT_NE(screen, nullptr);
    // Loading the view gives the screen its title.
    screen->view();
    EXPECT_EQ(screen->title(), "商品详情");
    EXPECT_EQ(screen->goodsInfo.goodsId, "8800123");
    EXPECT_EQ(screen->goodsInfo.itemParam, "o2o");
    EXPECT_FALSE(screen->pushOrPresent);
    ASSERT_EQ(chat().chats().size(), 1u);
    // chats() holds weak pointers, so the screen's lifetime stays with its owner.
    EXPECT_EQ(chat().chats()[0].lock(), screen);
    screen.reset();
    EXPECT_TRUE(chat().chats()[0].expired()) << "the library does not keep a closed chat alive";
}

TEST_F(ChatServiceTest, AChatOpensOnTheConversationOfItsShopUnderTheSameLoginOnly) {
    const std::string shop = "kf_1234_1418000000000";
    ASSERT_EQ(chat().initSDKWithSiteId("kf_1234", "key"), 0);
    ASSERT_EQ(chat().loginWithUserId("10086", "13800000000", "0"), 0);
    // Messages are recorded under login 10086, one of them for another shop, then under login
    // 10010, then while logged out.
    chat().recordSentMessage(shop, "有货吗？");
    chat().recordSentMessage("kf_1234_1418000000001", "另一家店");
    chat().recordSentMessage(shop, "今天能送到吗");
    // Logging in again without logging out replaces the current login.
    ASSERT_EQ(chat().loginWithUserId("10010", "13900000000", "0"), 0);
    chat().recordSentMessage(shop, "别人的话");
    chat().logout();
    chat().recordSentMessage(shop, "没登录时说的");

    struct Case {
        const char* what;
        const char* userId;  // nullptr: logged out
        std::string settingId;
        std::vector<std::string> shown;
    };
    // The cases run in order on one service, each logging in or out first. The conversation
    // depends on shop and user id only. The last case shows that a different second argument to
    // loginWithUserId still finds the same messages.
    const Case cases[] = {
        {"same shop, same login", "10086", shop, {"有货吗？", "今天能送到吗"}},
        {"another shop", "10086", "kf_1234_1418000000002", {}},
        {"another login", "10010", shop, {"别人的话"}},
        {"a login that sent nothing", "10000", shop, {}},
        {"logged out", nullptr, shop, {"没登录时说的"}},
        {"the same user under another name", "10086", shop, {"有货吗？", "今天能送到吗"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.userId != nullptr)
            ASSERT_EQ(chat().loginWithUserId(c.userId, "青禾", "0"), 0);
        else
            chat().logout();
        EXPECT_EQ(chat().conversation(c.settingId), c.shown);
        // A screen built for the same shop starts with the same messages that conversation()
        // returns.
        EXPECT_EQ(chat().chatViewController(c.settingId, "消息页面", {}, "", false)->messages(), c.shown);
    }
}

}  // namespace
}  // namespace platform::services
