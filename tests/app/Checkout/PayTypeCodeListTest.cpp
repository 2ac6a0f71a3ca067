/*
 * Checks PayTypeCodeList::holds on a table of list and code pairs: a code holds only when it
 * equals a whole comma-separated entry, so "14" and "41,2" do not hold "4", and each row with an
 * empty list or code expects false.
 */
#include "app/Checkout/PayTypeCodeList.h"

#include <gtest/gtest.h>

namespace {

using vomo::PayTypeCodeList;

TEST(PayTypeCodeListTest, ACodeOccursAsAWholePartOfTheList) {
    struct Case {
        const char* list;
        const char* code;
        bool holds;
    };
    const Case cases[] = {
        {"4", "4", true},   {"4,2", "4", true},   {"4,2", "2", true},   {"2,4", "4", true},
        {"14", "4", false}, {"4,12", "2", false}, {"41,2", "4", false}, {"", "4", false},
        {"", "", false},    {"4,2", "", false},   {"3", "4", false},    {"4,2,3", "3", true},
    };
    for (const Case& c : cases) {
        // The streamed pair names the failing row, since one test runs every case.
        EXPECT_EQ(PayTypeCodeList::holds(c.list, c.code), c.holds)
            << '"' << c.list << "\" / \"" << c.code << '"';
    }
}

}  // namespace
