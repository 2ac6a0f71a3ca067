/*
 * Tests that openLater delivers an address on a later loop turn. The address is recorded in
 * openedUrls even when nothing takes it, and it goes to the shared Application's delegate once one
 * is set. A handler installed with setHandler then receives addresses in place of the delegate.
 * ShellDelegate plays the app's delegate and only records what it is given.
 */
#include "platform/services/AppUrlHandOver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct ShellDelegate : ui::ApplicationDelegate {
    std::vector<std::string> urls;
    bool openURLOptions(ui::Application&, const std::string& url, const Options&) override {
        urls.push_back(url);
        return true;
    }
};

class AppUrlHandOverTest : public vomo::test::ServicesTest {
  protected:
    // The shared application is reset so the delegate set here does not carry into other tests.
    void TearDown() override {
        ui::Application::sharedApplication().reset();
        ServicesTest::TearDown();
    }
};

TEST_F(AppUrlHandOverTest, AddressesReachTheApplicationsDelegateOrTheInstalledHandlerLater) {
    auto& handOver = AppUrlHandOver::shared();
    EXPECT_FALSE(handOver.hasHandler());
    handOver.openLater("vomoapp://safepay/?resultStatus=9000");
    loop().runUntilIdle();
    EXPECT_EQ(handOver.openedUrls().size(), 1u) << "recorded even when nothing takes it";

    auto shell = std::make_shared<ShellDelegate>();
    ui::Application::sharedApplication().setDelegate(shell);
    // Setting an application delegate is enough for hasHandler to report true.
    EXPECT_TRUE(handOver.hasHandler());
    handOver.openLater("vomoapp://safepay/?resultStatus=6001");
    // Nothing is delivered until the loop runs.
    EXPECT_TRUE(shell->urls.empty());
    loop().runUntilIdle();
    EXPECT_EQ(shell->urls, std::vector<std::string>{"vomoapp://safepay/?resultStatus=6001"});

    std::vector<std::string> installed;
    handOver.setHandler([&](const std::string& url) {
        installed.push_back(url);
        return true;
    });
    handOver.openLater("wx0123456789abcdef://pay/?ret=0");
    loop().runUntilIdle();
    EXPECT_EQ(installed.size(), 1u);
    EXPECT_EQ(shell->urls.size(), 1u) << "an installed handler takes the place of the application";
}

}  // namespace
}  // namespace platform::services
