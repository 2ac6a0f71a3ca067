/*
 * Checks the helper that treats an error as "too frequent" only when its text contains "603". In
 * that case it shows one alert with a single button that dismisses it. Both the predicate and the
 * show call are checked on the same inputs. The alert record is cleared before and after each
 * test, and per case, so each case sees only its own alert.
 */
#include "app/Common/TooFrequentAlert.h"

#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"

namespace {

using platform::foundation::Error;
using platform::ui::AlertView;
using vomo::TooFrequentAlert;

class TooFrequentAlertTest : public ::testing::Test {
  protected:
    void SetUp() override { AlertView::resetRecord(); }
    void TearDown() override { AlertView::resetRecord(); }
};

TEST_F(TooFrequentAlertTest, OnlyAnErrorWhoseTextHolds603ShowsTheFriendlyAlert) {
    struct Case {
        const char* name;
        std::optional<Error> error;
        bool shown;
    };
    // The match is a substring search on the text, so "6030" counts. An error number of 603 whose
    // text lacks it does not count, and a missing error never shows an alert.
    const Case cases[] = {
        {"status 603", Error{"NSURLErrorDomain", -1011, "Request failed: Unknown (603)"}, true},
        {"603 anywhere in the text", Error{"x", 1, "code 6030"}, true},
        {"status 500", Error{"NSURLErrorDomain", -1011, "Request failed: Internal Server Error (500)"},
         false},
        {"603 only as the error's number", Error{"x", 603, "操作失败"}, false},
        {"no error", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        EXPECT_EQ(TooFrequentAlert::isTooFrequent(c.error), c.shown);
        EXPECT_EQ(TooFrequentAlert::showIfTooFrequent(c.error), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(AlertView::shownAlerts().empty());
            continue;
        }
        ASSERT_EQ(AlertView::shownAlerts().size(), 1u);
        const auto& alert = AlertView::shownAlerts().front();
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "抱歉，操作过频繁，请稍后再试");
        ASSERT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        // Tapping the only button must hide the alert.
        EXPECT_TRUE(alert->tapButtonAtIndex(0));
        EXPECT_FALSE(alert->isVisible());
    }
}

}  // namespace
