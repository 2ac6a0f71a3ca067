/*
 * Unit tests for the three cart table cells on their own, without a table. The header, goods row
 * and footer pass button taps to a weakly held delegate, and the goods row lays out its stepper,
 * its sliding delete button and its promotion badge. Recorder implements all three delegate
 * interfaces. It logs, in step, each call's name and the button it was given, so one recorder can
 * stand behind whichever cell a case wires.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Cart/CartItemFooterCell.h"
#include "app/Cart/CartItemFooterCellDelegate.h"
#include "app/Cart/CartItemHeaderCell.h"
#include "app/Cart/CartItemHeaderCellDelegate.h"
#include "app/Cart/CartListItemCell.h"
#include "app/Cart/CartListItemCellDelegate.h"
#include "app/Common/VomoCustomStepper.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetric.h"

namespace {

using platform::ui::Button;

/// Records which call-back a cart cell sent, with the button it named.
class Recorder : public vomo::CartItemHeaderCellDelegate,
                 public vomo::CartListItemCellDelegate,
                 public vomo::CartItemFooterCellDelegate {
  public:
    void cartItemHeaderCellEditBtnClick(Button& b) override { record("header edit", b); }
    void cartItemHeaderCellCheckBtnClick(Button& b) override { record("header check", b); }
    void cartListItemCellDeleteBtnClick(Button& b) override { record("goods delete", b); }
    void cartListItemCellCheckBtnClick(Button& b) override { record("goods check", b); }
    void cartItemFooterCellDeleteBtnClick(Button& b) override { record("footer delete", b); }
    void cartItemFooterCellSettleAccountsBtnClick(Button& b) override { record("footer settle", b); }

    std::vector<std::string> calls;
    std::vector<const Button*> senders;

  private:
    // Names and senders are pushed together, so index i of both vectors describes the same call.
    void record(std::string name, Button& b) {
        calls.push_back(std::move(name));
        senders.push_back(&b);
    }
};

TEST(CartCellsTest, ButtonsReachTheDelegateOnlyWhileThereIsOne) {
    auto header = std::make_shared<vomo::CartItemHeaderCell>();
    auto goods = std::make_shared<vomo::CartListItemCell>();
    auto footer = std::make_shared<vomo::CartItemFooterCell>();
    for (auto* cell :
         std::initializer_list<platform::ui::TableViewCell*>{header.get(), goods.get(), footer.get()}) {
        // Called by hand once on each cell before any tap is sent.
        cell->awakeFromNib();
    }
    struct Case {
        std::string call;
        Button* button;
        // Sets the delegate member of the cell that owns the button, since each cell type keeps
        // its own.
        std::function<void(const std::shared_ptr<Recorder>&)> connect;
    };
    const std::vector<Case> cases = {
        {"header edit", header->editBtn.get(), [&](const auto& r) { header->delegate = r; }},
        {"header check", header->checkBtn.get(), [&](const auto& r) { header->delegate = r; }},
        {"goods delete", goods->deleteBtn.get(), [&](const auto& r) { goods->delegate = r; }},
        {"goods check", goods->checkBtn.get(), [&](const auto& r) { goods->delegate = r; }},
        {"footer delete", footer->deleteBtn.get(), [&](const auto& r) { footer->delegate = r; }},
        {"footer settle", footer->settleAccountsBtn.get(), [&](const auto& r) { footer->delegate = r; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh recorder per case, so its log holds this case's tap alone.
        auto recorder = std::make_shared<Recorder>();
        // For a cell's second button, the delegate still points at the recorder the previous case
        // released, so this tap also exercises an expired weak delegate.
        c.button->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
        EXPECT_TRUE(recorder->calls.empty());
        c.connect(recorder);
        c.button->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
        EXPECT_EQ(recorder->calls, std::vector<std::string>{c.call});
        // The sender recorded is the very button that was tapped.
        EXPECT_EQ(recorder->senders, std::vector<const Button*>{c.button});
        // The delegate is held weakly: once it has gone, a tap reaches nobody.
        recorder.reset();
        // No recorder remains to observe this tap; the case only shows that an expired delegate is
        // tolerated.
        c.button->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
    }
}

TEST(CartCellsTest, TheGoodsRowHoldsACompactStepperAndSlidesItsDeleteButton) {
    vomo::CartListItemCell cell;
    // The stepper is created with type 1 and is placed inside stepperCntrView.
    EXPECT_EQ(cell.stepper->type(), 1);
    EXPECT_EQ(cell.stepper->superview(), cell.stepperCntrView.get());
    EXPECT_TRUE(cell.deleteBtn->isHidden());
    // A trailing constant of 0 shows the delete button flush with the cell's right edge, so its
    // max x equals the cell width. Minus the button's width slides it just out of the cell and
    // hides it.
    cell.setDeleteBtnTrailingConstraint(0);
    EXPECT_FALSE(cell.deleteBtn->isHidden());
    EXPECT_DOUBLE_EQ(cell.deleteBtn->frame().origin.x + cell.deleteBtn->frame().size.width,
                     cell.bounds().size.width);
    cell.setDeleteBtnTrailingConstraint(-vomo::CartListItemCell::kDeleteBtnWidth);
    EXPECT_TRUE(cell.deleteBtn->isHidden());
}

// The cart writes a badged goods name after ten spaces; the badge must stand in that room, not over the name.
TEST(CartCellsTest, TheBadgeFitsInTheIndentOfTheName) {
    vomo::CartListItemCell cell;
    const auto badge = cell.stateBtn->frame();
    const auto name = cell.goodsStateTitle->frame();
    // The badge must end within the width that ten spaces take in the name's font, measured from
    // the name's left edge.
    EXPECT_LE(badge.maxX(), name.minX() + platform::ui::TextMetric::widthOfText(std::string(10, ' '),
                                                                                cell.goodsStateTitle->font));
    // Two point sizes of the badge title's font is the width taken as enough for two characters.
    EXPECT_GE(badge.width(), 2 * cell.stateBtn->titleLabel().font.pointSize)
        << "room for a two-character name";
}

}  // namespace
