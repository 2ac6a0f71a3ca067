/*
 * Checks the rule a web screen uses to decide whether a failed load becomes an alert.
 * showLoadFailure returns whether it showed one, and each case is compared against the alert
 * record that AlertView keeps. The fixture clears that record before and after every test, so
 * alerts left by other tests never enter the count.
 */
#include "app/Common/WebPageParts.h"

#include <gtest/gtest.h>

#include "platform/net/UrlError.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WebViewDelegate.h"

namespace {

using platform::foundation::Error;
using platform::ui::AlertView;
using vomo::WebPageParts;

class WebPagePartsTest : public ::testing::Test {
  protected:
    void SetUp() override { AlertView::resetRecord(); }
    void TearDown() override { AlertView::resetRecord(); }
};

// Both web screens report a failed load by this rule, so it is pinned here once.
TEST_F(WebPagePartsTest, OnlyAFailureOfTheShoppersOwnLoadIsReported) {
    // Each case pairs an error with whether an alert is expected. Cancellation by a newer load and
    // a refused frame load stay silent. The last case is expected to alert because its domain
    // differs, which shows the decision looks at the domain and not the code alone.
    struct Case {
        const char* name;
        Error error;
        bool shown;
    };
    const Case cases[] = {
        {"timed out", Error{platform::net::kUrlErrorDomain, platform::net::kUrlErrorTimedOut, "请求超时。"},
         true},
        {"host not found", Error{platform::net::kUrlErrorDomain, -1003, "未能找到使用指定主机名的服务器。"},
         true},
        {"replaced by a newer load",
         Error{platform::net::kUrlErrorDomain, platform::net::kUrlErrorCancelled, "已取消"}, false},
        {"a link the screen refused",
         Error{platform::ui::kWebKitErrorDomain, platform::ui::kWebKitErrorFrameLoadInterrupted,
               "Frame load interrupted"},
         false},
        {"the same number in another domain", Error{"NSPOSIXErrorDomain", 102, "Operation not supported"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so the record is cleared per case; otherwise an earlier
        // alert would break the size-one check.
        AlertView::resetRecord();
        EXPECT_EQ(WebPageParts::showLoadFailure(c.error, {}), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(AlertView::shownAlerts().empty());
            continue;
        }
        ASSERT_EQ(AlertView::shownAlerts().size(), 1u);
        const auto& alert = *AlertView::shownAlerts().front();
        EXPECT_TRUE(WebPageParts::isLoadFailureAlert(alert));
        EXPECT_EQ(alert.title(), "温馨提示");
        EXPECT_EQ(alert.message(), c.error.localizedDescription());
        EXPECT_EQ(alert.buttonTitleAtIndex(0), "取消");
        // Index 0 is the cancel button; the retry index is read from WebPageParts, so the test
        // follows wherever that constant puts it.
        EXPECT_EQ(alert.buttonTitleAtIndex(WebPageParts::kRetryButtonIndex), "重试");
    }
}

}  // namespace
