/*
 * Checks that MyConnectionModel reads its paging fields from an attribute dictionary and survives
 * a keyed archive round trip unchanged, absent fields included.
 */
#include "app/Models/MyConnectionModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using vomo::MyConnectionModel;

TEST(MyConnectionModelTest, AttributesAndArchive) {
    // The number 3 for "page" is stored as the text "3", and the unknown key "other" is ignored.
    const auto m = MyConnectionModel::initWithAttributes(
        {{"hasNext", "1"}, {"hasPrevious", "0"}, {"page", 3}, {"pageNo", "2"}, {"other", "x"}});
    EXPECT_EQ(m.hasNext, "1");
    EXPECT_EQ(m.hasPrevious, "0");
    EXPECT_EQ(m.page, "3");
    EXPECT_EQ(m.pageNo, "2");
    EXPECT_FALSE(m.pageSize.has_value());

    // Archiving and unarchiving must restore every field, and pageSize must stay absent rather
    // than becoming an empty text.
    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<MyConnectionModel>(
        KeyedArchiver::archivedDataWithRootObject(m));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->hasNext, "1");
    EXPECT_EQ(back->hasPrevious, "0");
    EXPECT_EQ(back->page, "3");
    EXPECT_EQ(back->pageNo, "2");
    EXPECT_FALSE(back->pageSize.has_value());
}

TEST(MyConnectionModelTest, AttributesThatAreNotADictionaryGiveNothing) {
    // An array in place of a dictionary leaves every field absent.
    const auto m = MyConnectionModel::initWithAttributes(nlohmann::json::array({"1"}));
    EXPECT_FALSE(m.hasNext.has_value());
    EXPECT_FALSE(m.page.has_value());
}

}  // namespace
