/*
 * Checks that EditableText, edited in place, agrees with Utf8Text's whole-string replace applied
 * to a plain std::string. Each edit goes to both, and expectSameAs compares the bytes, the UTF-16
 * length and the range of the last character. A table of edge cases, each followed by one more key
 * at the end, covers ranges past the end, a split surrogate pair, bytes that are not UTF-8 and
 * empty text. A seeded random run then mixes typing, deleting, edits anywhere and reassignment.
 */
#include "platform/ui/EditableText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/Utf8Text.h"

namespace platform::ui {
namespace {

/// Checks the text against what a whole re-encoding gives: the same bytes, length and last character.
void expectSameAs(const EditableText& text, const std::string& reference, const std::string& what) {
    EXPECT_EQ(text.string(), reference) << what;
    EXPECT_EQ(text.utf16Length(), Utf8Text::utf16Length(reference)) << what;
    const auto last = text.lastCharacter();
    // ASSERT rather than EXPECT: on a mismatch the helper returns here, so *last is never read
    // when there is no last character.
    ASSERT_EQ(last.has_value(), !reference.empty()) << what;
    if (last) {
        const auto points = Utf8Text::codePoints(reference);
        // A code point at or above 0x10000 takes a surrogate pair. For "a" plus the emoji the
        // UTF-16 length is 3 and units is 2, so the expected range is {1, 2}.
        const std::size_t units = points.back() >= 0x10000 ? 2 : 1;
        EXPECT_EQ(*last, (TextRange{Utf8Text::utf16Length(reference) - units, units})) << what;
    }
}

TEST(EditableTextTest, EveryEditGivesWhatReplacingTheWholeTextGives) {
    struct Case {
        const char* what;
        std::string start;
        TextRange range;
        std::string replacement;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    const std::vector<Case> cases = {
        {"typing at the end", "abc", {3, 0}, "d"},
        {"typing after a character outside the basic plane", "a" + emoji, {3, 0}, "中"},
        {"typing past the end", "abc", {9, 0}, "d"},
        {"a range past the end", "abc", {5, 2}, "d"},
        {"deleting the last character", "ab中", {2, 1}, ""},
        {"deleting the last pair of units", "a" + emoji, {1, 2}, ""},
        {"a range that splits the last pair", "a" + emoji, {2, 1}, ""},
        {"replacing the tail", "abcdef", {2, 10}, "XY"},
        {"deleting everything", "ab中", {0, 3}, ""},
        {"typing in the middle", "abc", {1, 0}, "-"},
        {"replacing in the middle", "a中c", {1, 1}, "文"},
        {"typing at the end of a text that is not UTF-8", "ab\xFF", {3, 0}, "c"},
        {"deleting from a text that is not UTF-8", "a\xC3", {1, 1}, ""},
        {"typing bytes that are not UTF-8", "ab", {2, 0}, "\xE4\xB8"},
        {"typing into an empty text", "", {0, 0}, "中"},
    };
    // Each case starts from a fresh EditableText, so no state is carried between cases.
    for (const Case& c : cases) {
        EditableText text;
        text.assign(c.start);
        text.replace(c.range, c.replacement);
        expectSameAs(text, Utf8Text::replace(c.start, c.range, c.replacement), c.what);
        // And one more keystroke at the end after it.
        const std::string after = Utf8Text::replace(Utf8Text::replace(c.start, c.range, c.replacement),
                                                    TextRange{text.utf16Length(), 0}, "z");
        text.replace(TextRange{text.utf16Length(), 0}, "z");
        expectSameAs(text, after, std::string(c.what) + ", then a key");
    }
}

TEST(EditableTextTest, ALongRunOfMixedEditsStaysTheSameAsTheReference) {
    const std::vector<std::string> pieces = {"a", "中", "\xF0\x9F\x98\x80", "\xFF", "", "xy"};
    // The seed is fixed, so a failing step number points at the same sequence of edits on every
    // run.
    std::mt19937 random(20);
    EditableText text;
    std::string reference;
    for (int step = 0; step < 2000; ++step) {
        const std::size_t length = Utf8Text::utf16Length(reference);
        TextRange range;
        switch (random() % 4) {
            case 0:  // a key at the end
                range = {length, 0};
                break;
            case 1:  // the delete key
                // On an empty text the range is {0, 0}, because length - 1 would wrap around the
                // unsigned size.
                range = length == 0 ? TextRange{0, 0} : TextRange{length - 1, 1};
                break;
            case 2:  // anywhere
                // Starts run up to length + 1 and lengths up to 2, so ranges past the end and
                // ranges that cut a surrogate pair both occur.
                range = {random() % (length + 2), random() % 3};
                break;
            default:  // set in code now and then
                if (random() % 10 == 0) {
                    // Halving the bytes can cut a multi-byte character and leave text that is not
                    // UTF-8. The continue then skips the edit and the checks for this step.
                    reference = reference.substr(0, reference.size() / 2);
                    text.assign(reference);
                }
                continue;
        }
        // The empty piece makes the edit a pure deletion, and "\xFF" feeds in a byte that is not
        // UTF-8.
        const std::string& piece = pieces[random() % pieces.size()];
        reference = Utf8Text::replace(reference, range, piece);
        text.replace(range, piece);
        ASSERT_EQ(text.string(), reference) << "step " << step;
        ASSERT_EQ(text.utf16Length(), Utf8Text::utf16Length(reference)) << "step " << step;
    }
}

}  // namespace
}  // namespace platform::ui
