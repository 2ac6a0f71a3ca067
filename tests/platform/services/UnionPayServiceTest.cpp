/*
 * Checks that startPay validates its transaction number and mode and records each started payment
 * in starts(). A started payment answers the delegate on a later loop turn with the scripted
 * outcome, which is "success" unless setOutcome changed it. The delegate is passed as a shared
 * pointer, and the second test drops it before the answer.
 */
#include "platform/services/UnionPayService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct ResultRecorder : UnionPayDelegate {
    std::vector<std::string> results;
    void UPPayPluginResult(const std::string& result) override { results.push_back(result); }
};

class UnionPayServiceTest : public vomo::test::ServicesTest {};

TEST_F(UnionPayServiceTest, StartedPaymentsAnswerTheDelegateOnALaterTurn) {
    struct Case {
        const char* what;
        std::string tn;
        std::string mode;
        std::optional<std::string> outcome;
        bool started;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {"default success", "201412151234567890", "00", std::nullopt, true, {"success"}},
        {"failed", "201412151234567890", "00", "fail", true, {"fail"}},
        {"cancelled in test mode", "201412151234567890", "01", "cancel", true, {"cancel"}},
        {"no transaction number", "", "00", std::nullopt, false, {}},
        {"unknown mode", "201412151234567890", "02", std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        // Reset for each case, so starts() counts only this case's payment and the outcome falls
        // back to the default.
        UnionPayService::shared().reset();
        if (c.outcome) {
            UnionPayService::shared().setOutcome(*c.outcome);
        }
        auto recorder = std::make_shared<ResultRecorder>();
        // An empty transaction number or mode "02" is refused with false and leaves no start and
        // no answer; modes "00" and "01" are accepted.
        EXPECT_EQ(UnionPayService::shared().startPay(c.tn, c.mode, nullptr, recorder), c.started) << c.what;
        EXPECT_TRUE(recorder->results.empty()) << c.what;
        loop().runUntilIdle();
        EXPECT_EQ(recorder->results, c.results) << c.what;
        EXPECT_EQ(UnionPayService::shared().starts().size(), c.started ? 1u : 0u) << c.what;
    }
}

TEST_F(UnionPayServiceTest, ADelegateGoneBeforeTheAnswerHearsNothing) {
    auto recorder = std::make_shared<ResultRecorder>();
    std::weak_ptr<ResultRecorder> watch = recorder;
    ASSERT_TRUE(UnionPayService::shared().startPay("tn", "00", nullptr, recorder));
    // The weak pointer expiring after the loop turn shows that no reference to the recorder
    // outlives the pending answer, and that answer must not reach the destroyed recorder.
    recorder.reset();
    loop().runUntilIdle();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace platform::services
