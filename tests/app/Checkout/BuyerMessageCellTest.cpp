/*
 * Checks that a woken buyer message cell keeps its message field at no more than 60 UTF-16 units.
 * The text may arrive as one paste or by typing, and a surrogate pair is never split at the limit.
 * The cell also reacts only to its own field, and only while the cell exists. `paste` sets the
 * whole text and then posts a single change notification. `wokenCell` wakes a fresh cell twice
 * before the cell is used.
 */
#include "app/Checkout/BuyerMessageCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8Text.h"

namespace {

using platform::ui::TextField;
using platform::ui::Utf8Text;
using vomo::BuyerMessageCell;

// Joins `times` copies of `piece`; zero or a negative count gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

/// A paste: the whole text arrives as one change, as the edit menu makes it.
void paste(TextField& field, const std::string& text) {
    // The text is appended first and a single notification follows, so the cell sees one change
    // that already holds all the pasted text.
    field.setText(field.text() + text);
    platform::foundation::NotificationCenter::defaultCenter().post(TextField::TextDidChangeNotification,
                                                                   &field);
}

std::shared_ptr<BuyerMessageCell> wokenCell() {
    auto cell = std::make_shared<BuyerMessageCell>();
    cell->awakeFromNib();
    cell->awakeFromNib();  // waking twice observes once
    return cell;
}

TEST(BuyerMessageCellTest, AMessageIsKeptToSixtyUtf16Units) {
    struct Case {
        const char* what;
        std::string pasted;
        std::string kept;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    // The limit counts UTF-16 units, not bytes: each Chinese character is one unit, so 60 are
    // kept. 40 emoji make 80 units and 30 fit in 60. With "a" in front, 29 pairs give 59 units,
    // and a 30th pair would reach 61, so it is dropped whole.
    const std::vector<Case> cases = {
        {"80 ASCII characters", repeat("a", 80), repeat("a", 60)},
        {"80 Chinese characters", repeat("好", 80), repeat("好", 60)},
        {"40 surrogate pairs", repeat(emoji, 40), repeat(emoji, 30)},
        {"a pair across the limit is not split", "a" + repeat(emoji, 40), "a" + repeat(emoji, 29)},
        {"exactly 60", repeat("b", 60), repeat("b", 60)},
        {"short", "请放门口", "请放门口"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = wokenCell();
        EXPECT_EQ(cell->buyerMsgTF->tag, 1003);
        paste(*cell->buyerMsgTF, c.pasted);
        EXPECT_EQ(cell->buyerMsgTF->text(), c.kept);
        // Checks the bound on its own, apart from the expected string.
        EXPECT_LE(Utf8Text::utf16Length(cell->buyerMsgTF->text()), 60u);
    }
}

TEST(BuyerMessageCellTest, TypingPastTheLimitKeepsTheFirstSixty) {
    auto cell = wokenCell();
    // 61 characters are typed, so only the final "z" is dropped.
    cell->buyerMsgTF->typeText(repeat("x", 59) + "yz");
    EXPECT_EQ(cell->buyerMsgTF->text(), repeat("x", 59) + "y");
}

TEST(BuyerMessageCellTest, OnlyItsOwnFieldIsWatchedAndOnlyWhileTheCellLives) {
    // This field outlives a cell that was never woken, so the cell's limit must not reach it.
    auto field = std::make_shared<BuyerMessageCell>()->buyerMsgTF;  // the cell is gone at once
    auto other = TextField::create();
    auto cell = wokenCell();
    paste(*other, repeat("o", 80));
    EXPECT_EQ(other->text().size(), 80u) << "another field's changes are not the cell's business";

    auto kept = cell->buyerMsgTF;
    // Dropping the only cell reference while `kept` still holds the field shows the observation
    // ends with the cell.
    cell.reset();
    paste(*kept, repeat("k", 80));
    EXPECT_EQ(kept->text().size(), 80u) << "a destroyed cell observes nothing";
    paste(*field, repeat("f", 80));
    EXPECT_EQ(field->text().size(), 80u);
}

}  // namespace
