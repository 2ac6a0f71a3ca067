/*
 * Tests pin down how NotificationCenter delivers posts: synchronously, in registration order, to
 * observers whose name matches and whose object filter is either null or equal to the posted
 * object. Each addObserver either returns a Token or ties the subscription to a shared_ptr owner.
 * A Token ends the subscription when it is destroyed or when remove() is called. An owned
 * subscription ends once its owner expires or removeObserver names it. Several cases remove
 * observers from inside a running post, so delivery must check each observer's liveness just
 * before calling it.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Values.h"

namespace {

using nlohmann::json;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

TEST(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderByName) {
    NotificationCenter center;
    std::vector<std::string> seen;
    auto a = center.addObserver("UserHasChangeAddress", nullptr,
                                [&](const Notification&) { seen.push_back("a"); });
    auto other =
        center.addObserver("CommitOrderSuccess", nullptr, [&](const Notification&) { seen.push_back("x"); });
    auto b = center.addObserver("UserHasChangeAddress", nullptr,
                                [&](const Notification&) { seen.push_back("b"); });
    // Only the two UserHasChangeAddress observers run. The CommitOrderSuccess observer registered
    // between them is skipped, and the order follows registration.
    center.post("UserHasChangeAddress");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(NotificationCenterTest, ObjectFilterAndUserInfo) {
    NotificationCenter center;
    int field = 0;
    int otherField = 0;
    std::vector<std::string> seen;
    auto filtered = center.addObserver("TextDidChange", &field, [&](const Notification& n) {
        seen.push_back("filtered");
        EXPECT_EQ(n.object(), &field);
    });
    auto any =
        center.addObserver("TextDidChange", nullptr, [&](const Notification&) { seen.push_back("any"); });
    center.post("TextDidChange", &otherField);
    center.post("TextDidChange", &field);
    center.post("TextDidChange");
    // Trace: the post with otherField reaches only the unfiltered observer. The post with field
    // reaches both, filtered first because it registered first. The object-less post reaches only
    // the unfiltered one again, so a filtered observer never sees posts that carry no object.
    EXPECT_EQ(seen, (std::vector<std::string>{"any", "filtered", "any", "any"}));

    std::optional<std::string> state;
    bool hadInfo = true;
    auto login = center.addObserver("UserLoginOrLogoutSuccess", nullptr, [&](const Notification& n) {
        state = platform::foundation::stringForKey(n.userInfo(), "LoginOrLogout");
        hadInfo = platform::foundation::isPresent(n.userInfo());
    });
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    EXPECT_EQ(state, "loginsuccess");
    EXPECT_TRUE(hadInfo);
    // Posting without userInfo leaves it absent, so the key lookup gives nullopt and isPresent is
    // false.
    center.post("UserLoginOrLogoutSuccess");
    EXPECT_EQ(state, std::nullopt);
    EXPECT_FALSE(hadInfo);
}

TEST(NotificationCenterTest, TokenRemovalStopsDelivery) {
    NotificationCenter center;
    int calls = 0;
    {
        auto token = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
        center.post("N");
        // Moving hands the subscription over: the source goes inactive, while moved keeps
        // delivering until it is destroyed at the closing brace.
        auto moved = std::move(token);
        EXPECT_FALSE(token.isActive());
        EXPECT_TRUE(moved.isActive());
        center.post("N");
    }
    // Both tokens are gone here, so this post is not counted; calls stays at 2 from the two posts
    // inside the block.
    center.post("N");
    EXPECT_EQ(calls, 2);

    auto token = center.addObserver("N", nullptr, [&](const Notification&) { ++calls; });
    token.remove();
    // A second remove() is a no-op, and the token reports inactive afterwards.
    token.remove();
    center.post("N");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenterTest, ObserverRemovedByAnEarlierHandlerIsNotCalled) {
    NotificationCenter center;
    std::vector<std::string> seen;
    std::unique_ptr<NotificationCenter::Token> second;
    auto first = center.addObserver("N", nullptr, [&](const Notification&) {
        seen.push_back("first");
        // Resetting the unique_ptr destroys the second token mid-delivery; the expectation shows
        // that an observer removed after the post started is not called.
        second.reset();
    });
    second = std::make_unique<NotificationCenter::Token>(
        center.addObserver("N", nullptr, [&](const Notification&) { seen.push_back("second"); }));
    center.post("N");
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST(NotificationCenterTest, OwnedObserverGoesWithItsOwner) {
    struct Screen {
        int reloads = 0;
    };
    NotificationCenter center;
    auto screen = std::make_shared<Screen>();
    Screen* raw = screen.get();
    int delivered = 0;
    // The handler captures a raw pointer, not screen itself, because capturing the shared_ptr
    // would keep the owner alive and the subscription could never lapse.
    center.addObserver(screen, "UserHasChangeAddress", nullptr, [raw, &delivered](const Notification&) {
        ++raw->reloads;
        ++delivered;
    });
    center.post("UserHasChangeAddress");
    EXPECT_EQ(screen->reloads, 1);
    // Dropping the last shared_ptr expires the owner, so the next post skips the handler and
    // delivered stays at 1.
    screen.reset();
    center.post("UserHasChangeAddress");
    EXPECT_EQ(delivered, 1);

    auto kept = std::make_shared<Screen>();
    center.addObserver(kept, "A", nullptr, [&](const Notification&) { ++kept->reloads; });
    center.addObserver(kept, "B", nullptr, [&](const Notification&) { ++kept->reloads; });
    // Removing by owner and name drops only the A subscription, so posting A and then B adds one
    // reload; removing by owner alone then drops B as well.
    center.removeObserver(kept.get(), "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(kept->reloads, 1);
    center.removeObserver(kept.get());
    center.post("B");
    EXPECT_EQ(kept->reloads, 1);
}

TEST(NotificationCenterTest, OwnerReleasedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> seen;
    auto first = center.addObserver("N", nullptr, [&](const Notification&) {
        seen.push_back("first");
        // The owner expires while the post is running, so the owned observer registered after this
        // one is skipped.
        owner.reset();
    });
    center.addObserver(owner, "N", nullptr, [&](const Notification&) { seen.push_back("owned"); });
    center.post("N");
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST(NotificationCenterTest, TokenMayOutliveItsCentre) {
    // A default-constructed token starts with no subscription and can be assigned one later.
    NotificationCenter::Token token;
    {
        NotificationCenter center;
        token = center.addObserver("N", nullptr, [](const Notification&) {});
        EXPECT_TRUE(token.isActive());
    }
    // Once the center is destroyed, the token reads inactive and remove() on it does nothing.
    EXPECT_FALSE(token.isActive());
    token.remove();
}

TEST(NotificationCenterTest, DefaultCenterIsOneInstance) {
    // defaultCenter returns the same object on every call, so observers added through one call
    // receive posts made through another.
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    auto token = NotificationCenter::defaultCenter().addObserver("seckillListFuc", nullptr,
                                                                 [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("seckillListFuc");
    EXPECT_EQ(calls, 1);
}

}  // namespace
