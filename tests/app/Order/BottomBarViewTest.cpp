/*
 * Tests the order detail's bottom bar. It is loaded from its nib and laid out once, a drawing that
 * hides the cancel, pay and confirm buttons and sets their tags, corners and tap handling.
 * `setDic` then shows or hides each button from the reply's `paymentState`, `basicState`,
 * `paymentType` and `feeTotal`, together with `isLifeService` and `serviceState`. It also sets the
 * total label and the cancel button's trailing constraint. Each rule is checked on a fresh bar and
 * on one whose buttons were all shown first, so a button left Unchanged reveals whether `setDic`
 * touched it.
 */
#include "app/Order/BottomBarView.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Order/BottomBarViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace {

using nlohmann::json;
using vomo::BottomBarView;

// Expected effect of one reply on one button; Unchanged means whatever state it had before
// `setDic`.
enum class Look { Shown, Hidden, Unchanged };

/// A bar as the detail gets it: made by its view file and drawn once.
std::shared_ptr<BottomBarView> drawnBar() {
    // `EXPECT`, not `ASSERT`, so the helper can return a value; `layoutIfNeeded` is the first
    // drawing that hides the buttons.
    auto bar = platform::ui::Nib::firstObjectOfNib<BottomBarView>(BottomBarView::kNibName);
    EXPECT_NE(bar, nullptr);
    bar->layoutIfNeeded();
    return bar;
}

// The code may be a string or a number; a null `obj` leaves the key out, as in the login and error
// replies.
json reply(const json& code, const json& obj) {
    json r = {{"code", code}, {"msg", ""}};
    if (!obj.is_null()) {
        r["obj"] = obj;
    }
    return r;
}

/// The order's codes; a null value leaves the key out.
json codes(const json& paymentState, const json& basicState, const json& paymentType = "4",
           const json& feeTotal = 25) {
    // `paymentType` "4" and `feeTotal` 25 are defaults, so most cases name only the two states.
    json obj = json::object();
    for (const auto& [key, value] : std::vector<std::pair<const char*, json>>{{"paymentState", paymentState},
                                                                              {"basicState", basicState},
                                                                              {"paymentType", paymentType},
                                                                              {"feeTotal", feeTotal}}) {
        // Skipping nulls lets a case drop a key and check how the bar reads its absence.
        if (!value.is_null()) {
            obj[key] = value;
        }
    }
    return obj;
}

class BottomBarViewTest : public testing::Test {
  protected:
    // Registers the nib `drawnBar` loads; `TearDown` removes every registered nib so no test sees
    // another's.
    void SetUp() override { BottomBarView::registerNib(); }
    void TearDown() override { platform::ui::Nib::removeAll(); }
};

void expectLook(const platform::ui::Button& button, Look look, bool shownBefore, const char* name) {
    // Unchanged expects hidden on a fresh bar and shown on a changed one, matching `shownBefore`.
    const bool shown = look == Look::Shown || (look == Look::Unchanged && shownBefore);
    EXPECT_EQ(!button.isHidden(), shown) << name;
}

TEST_F(BottomBarViewTest, TheFirstDrawingHidesRoundsAndConnectsTheButtons) {
    auto bar = drawnBar();
    const std::vector<std::pair<std::shared_ptr<platform::ui::Button>, long>> buttons = {
        {bar->cancelBtn, 10000}, {bar->goPayBtn, 10004}, {bar->confirmBtn, 10007}};
    for (const auto& [button, tag] : buttons) {
        EXPECT_TRUE(button->isHidden()) << tag;
        EXPECT_EQ(button->tag, tag);
        EXPECT_EQ(button->layer().cornerRadius, 4);
        EXPECT_TRUE(button->layer().masksToBounds);
        EXPECT_FALSE(button->currentTitle().empty()) << "a title the shopper can tap by";
    }
    // The drawing also fixes the bar's height at 49.
    EXPECT_EQ(bar->frame().size.height, 49);

    // Drawing again (a later layout pass) changes nothing a reply set.
    bar->setDic(reply("0", codes("0", "0")));
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->goPayBtn->isHidden());

    struct Recorder : vomo::BottomBarViewDelegate {
        // Records sender tags in tap order, to check which button reached the delegate.
        void bottomBarViewBtnClick(platform::ui::Button& sender) override { tags.push_back(sender.tag); }
        std::vector<long> tags;
    };
    auto recorder = std::make_shared<Recorder>();
    bar->delegate = recorder;
    ASSERT_TRUE(bar->goPayBtn->tap());
    ASSERT_TRUE(bar->cancelBtn->tap());
    EXPECT_EQ(recorder->tags, (std::vector<long>{10004, 10000}));
    recorder.reset();
    // The tap still succeeds with the recorder destroyed.
    EXPECT_TRUE(bar->goPayBtn->tap()) << "a delegate that went away is not called";
}

TEST_F(BottomBarViewTest, TheDisplayRulesOnAFreshBarAndOnAChangedOne) {
    using L = Look;
    const L S = L::Shown, H = L::Hidden, U = L::Unchanged;
    struct Case {
        const char* what;
        json obj;
        bool lifeService;
        const char* serviceState;
        Look cancel, pay, confirm;
        bool cancelAtEdge;
    };
    // Traces: a `basicState` of "2" hides all three buttons whatever was paid. Unpaid shows
    // cancel, and shows pay only for `paymentType` "4" with a non-zero total; otherwise cancel
    // moves to the edge (8). Paid with a life service shows confirm for `serviceState` "1", "2" or
    // empty, hides it for "3" and "0", and leaves it for "9". A `paymentState` of "2" leaves every
    // button as it was. Numeric codes act like strings.
    const std::vector<Case> cases = {
        {"unpaid, cancelled", codes("0", "2"), false, "", H, H, H, false},
        {"unpaid online", codes("0", "0"), false, "", S, S, U, false},
        {"unpaid, taken", codes("0", "4"), false, "", S, S, U, false},
        {"unpaid cash on delivery", codes("0", "0", "2"), false, "", S, H, U, true},
        {"unpaid, paid in the shop", codes("0", "4", "3"), false, "", S, H, U, true},
        {"nothing to pay", codes("0", "0", "4", "0.00"), false, "", S, H, U, true},
        {"missing payment state reads 0", codes(nullptr, "0"), false, "", S, S, U, false},
        {"paid, cancelled", codes("1", "2"), true, "1", H, H, H, false},
        {"paid, no life service", codes("1", "4"), false, "1", H, H, U, false},
        {"paid service, done", codes("1", "1"), true, "1", H, H, H, false},
        {"paid service, after-sales", codes("1", "3"), true, "", H, H, S, false},
        {"paid service, after-sales, finished", codes("1", "3"), true, "3", H, H, H, false},
        {"paid service, booked", codes("1", "4"), true, "1", H, H, S, false},
        {"paid service, serving", codes("1", "0"), true, "2", H, H, S, false},
        {"paid service, 5, serving", codes("1", "5"), true, "2", H, H, S, false},
        {"paid service, finished", codes("1", "4"), true, "3", H, H, H, false},
        {"paid service, not taken", codes("1", "4"), true, "0", H, H, H, false},
        {"paid service, other state", codes("1", "4"), true, "9", H, H, U, false},
        {"partly paid, cancelled", codes("2", "2"), false, "", H, H, H, false},
        {"partly paid", codes("2", "0"), true, "1", U, U, U, false},
        {"numeric codes", json{{"paymentState", 0}, {"basicState", 0}, {"paymentType", 4}, {"feeTotal", 25}},
         false, "", S, S, U, false},
    };
    // Every case runs twice: on a fresh bar and on one with all three buttons shown by hand.
    for (const bool changed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (changed ? ", on a changed bar" : ", on a fresh bar"));
            auto bar = drawnBar();
            if (changed) {
                for (const auto& button : {bar->cancelBtn, bar->goPayBtn, bar->confirmBtn}) {
                    button->setHidden(false);
                }
            }
            bar->isLifeService = c.lifeService;
            bar->serviceState = c.serviceState;
            bar->setDic(reply("0", c.obj));
            expectLook(*bar->cancelBtn, c.cancel, changed, "cancel");
            expectLook(*bar->goPayBtn, c.pay, changed, "pay");
            expectLook(*bar->confirmBtn, c.confirm, changed, "confirm");
            // Checked in every case, so a case that moves no button must still leave the cancel
            // button beside pay.
            EXPECT_EQ(bar->trailingCons.constant, c.cancelAtEdge ? 8 : BottomBarView::kCancelBesidePay);
            // Any code-"0" reply shows the total, whatever it does to the buttons.
            EXPECT_FALSE(bar->totalPriceLbl->isHidden());
        }
    }
}

TEST_F(BottomBarViewTest, TheTotalAndTheRepliesThatAreNoOrder) {
    auto bar = drawnBar();
    // A numeric code 0 is taken like "0", and 25 shows with two decimals.
    bar->setDic(reply(0, codes("0", "0", "4", 25)));
    EXPECT_EQ(bar->totalPriceLbl->text(), "¥25.00");
    // A string total is read as a number: "12.5" becomes "¥12.50".
    bar->setDic(reply("0", codes("0", "0", "4", "12.5")));
    EXPECT_EQ(bar->totalPriceLbl->text(), "¥12.50");
    ASSERT_FALSE(bar->cancelBtn->isHidden());
    ASSERT_FALSE(bar->goPayBtn->isHidden());

    // Another code changes nothing at all.
    bar->setDic(reply("1", codes("1", "2")));
    EXPECT_FALSE(bar->cancelBtn->isHidden());
    EXPECT_FALSE(bar->goPayBtn->isHidden());
    EXPECT_FALSE(bar->totalPriceLbl->isHidden());

    // No reply, a login request or "-1" take the total and the cancel button away, and nothing else.
    for (const json& answer :
         {json(nullptr), reply("onlogin", nullptr), reply("-1", nullptr), reply(-1, nullptr)}) {
        SCOPED_TRACE(answer.dump());
        auto fresh = drawnBar();
        fresh->setDic(reply("0", codes("0", "0")));
        // Confirm is shown by hand so the check below proves the answer leaves it alone.
        fresh->confirmBtn->setHidden(false);
        fresh->setDic(answer);
        EXPECT_TRUE(fresh->cancelBtn->isHidden());
        EXPECT_TRUE(fresh->totalPriceLbl->isHidden());
        EXPECT_FALSE(fresh->goPayBtn->isHidden());
        EXPECT_FALSE(fresh->confirmBtn->isHidden());
    }
}

// Skips `drawnBar` so the reply arrives before the first layout pass.
TEST_F(BottomBarViewTest, AReplyBeforeTheFirstDrawingMeetsHiddenButtons) {
    auto bar = platform::ui::Nib::firstObjectOfNib<BottomBarView>(BottomBarView::kNibName);
    ASSERT_NE(bar, nullptr);
    bar->isLifeService = true;
    bar->serviceState = "1";
    bar->setDic(reply("0", codes("0", "0")));
    bar->layoutIfNeeded();
    // The buttons were never hidden by a drawing yet, so the reply's choice is what the later
    // layout must keep.
    EXPECT_FALSE(bar->cancelBtn->isHidden()) << "the drawing after the reply does not hide it again";
    EXPECT_FALSE(bar->goPayBtn->isHidden());
    // Unpaid with `serviceState` "1" does not show confirm, and it stays in its nib state, hidden.
    EXPECT_TRUE(bar->confirmBtn->isHidden());
}

}  // namespace
