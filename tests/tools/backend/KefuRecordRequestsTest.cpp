/*
 * Walks the chat-record requests. getRecord answers "onlogin" before a login. addRecord stores
 * shop and setting pairs, and getRecord lists them newest first. delRecord removes one once and
 * fails on a repeat.
 */
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using KefuRecordRequestsTest = BackendTest;

TEST_F(KefuRecordRequestsTest, OpenedChatsAreListedNewestFirstAndCanBeDeleted) {
    EXPECT_EQ(getJsonp(page("xn/record/getRecord", {{"pageNo", "1"}, {"pageSize", "10"}}))["code"],
              "onlogin");
    // A fresh member, so the list holds only the two records added below.
    login(kNewMember);
    const auto added =
        getJsonp(page("xn/record/addRecord", {{"shopId", "1001"}, {"xnSettingId", "kf_1001_1"}}));
    EXPECT_EQ(added["code"], "0");
    EXPECT_EQ(added["obj"], (nlohmann::json{{"shopId", "1001"}, {"xnSettingId", "kf_1001_1"}}));
    EXPECT_EQ(
        getJsonp(page("xn/record/addRecord", {{"shopId", "1002"}, {"xnSettingId", "kf_1002_1"}}))["code"],
        "0");
    // An unknown shopId is refused with "-1" and adds no row, leaving two.
    EXPECT_EQ(getJsonp(page("xn/record/addRecord", {{"shopId", "nope"}, {"xnSettingId", "x"}}))["code"],
              "-1");

    auto list = getJsonp(page("xn/record/getRecord", {{"pageNo", "1"}, {"pageSize", "10"}}));
    ASSERT_EQ(list["code"], "0");
    ASSERT_EQ(list["obj"]["rows"].size(), 2u);
    EXPECT_EQ(list["obj"]["total"], 2);
    EXPECT_EQ(list["obj"]["hasNext"], 0);
    const auto& newest = list["obj"]["rows"][0];
    EXPECT_EQ(newest["title"], "鲜果园(龙华店)");
    EXPECT_EQ(newest["xnSettingId"], "kf_1002_1");
    EXPECT_EQ(newest["clearable"], true);

    // Deletes by the id the list returned; the same id a second time gives "-1".
    EXPECT_EQ(getJsonp(page("xn/record/delRecord", {{"id", newest["id"]}}))["code"], "0");
    EXPECT_EQ(getJsonp(page("xn/record/delRecord", {{"id", newest["id"]}}))["code"], "-1");
    EXPECT_EQ(
        getJsonp(page("xn/record/getRecord", {{"pageNo", "1"}, {"pageSize", "10"}}))["obj"]["rows"].size(),
        1u);
}

}  // namespace
}  // namespace vomo::test
