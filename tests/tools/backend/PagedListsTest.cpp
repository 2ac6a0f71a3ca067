/*
 * Logs the sample member in before each test. Then, for each of several member lists, it checks
 * that reading the list two rows a page from page 1 gives back exactly the rows of one 100-row
 * page, and that every page repeats the same total. Where a page carries `hasNext`, it must be 1
 * only before the last page. Pages far past the end must come back without rows and with the total
 * unchanged.
 */
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class PagedListsTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        login(kSampleMember);
    }
};

TEST_F(PagedListsTest, TheMembersListsPageThroughTheWholeListWithItsTotal) {
    struct List {
        const char* path;
        const char* pageKey;
        const char* sizeKey;
        const char* rowsKey;
        const char* totalKey;
        nlohmann::json filter;
        /// A page past the end leaves its rows out rather than listing none.
        bool emptyPageWithoutRows = false;
    };
    // Each entry gives the path, that list's own key names for page, size, rows and total, and the
    // filter to send. The order list appears three times, once per `orderState`.
    const std::vector<List> lists = {
        {"dezi/order/trade/queryOrder", "page", "size", "rows", "total", {{"orderState", ""}}},
        {"dezi/order/trade/queryOrder", "page", "size", "rows", "total", {{"orderState", "0"}}},
        {"dezi/order/trade/queryOrder", "page", "size", "rows", "total", {{"orderState", "1"}}},
        {"dezi/order/refundprod/queryRejectedRecord",
         "page",
         "size",
         "dataList",
         "totalCount",
         {{"operateType", ""}}},
        {"panomall/coupon/searchCouponV2", "page", "size", "rows", "total", {{"couponsState", "0"}}, true},
        {"xn/record/getRecord", "pageNo", "pageSize", "rows", "total", nlohmann::json::object()},
    };
    for (const auto& list : lists) {
        // Builds a request from the list's filter with the page number and size under that list's
        // keys. It expects code "0" and returns the reply's `obj`.
        const auto at = [&](const std::string& pageNo, const std::string& size) {
            auto data = list.filter;
            data[list.pageKey] = pageNo;
            data[list.sizeKey] = size;
            auto reply = getJsonp(page(list.path, data));
            EXPECT_EQ(reply["code"], "0") << list.path << " " << reply;
            return reply["obj"];
        };
        // The test relies on one 100-row page holding the whole list, so the seed must give each
        // list between 2 and 100 rows.
        const auto whole = at("1", "100");
        const auto total = whole[list.totalKey];
        ASSERT_TRUE(total.is_number_integer()) << list.path;
        ASSERT_EQ(whole[list.rowsKey].size(), total.get<std::size_t>()) << list.path;
        ASSERT_GE(total.get<int>(), 2) << list.path << ": the seed fills two pages at least";

        auto paged = nlohmann::json::array();
        // `n` is the position of the first row of each two-row page. With a total of 5, n runs 1,
        // 3, 5, which asks for pages 1, 2, 3.
        for (int n = 1; n <= total.get<int>(); n += 2) {
            const auto part = at(std::to_string(n / 2 + 1), "2");
            EXPECT_EQ(part[list.totalKey], total) << list.path << " page " << n / 2 + 1;
            if (part.contains("hasNext")) {
                // `hasNext` is 1 while another page follows. With a total of 5, n = 3 gives 1
                // because 5 <= 5, and n = 5 gives 0 because 7 > 5.
                EXPECT_EQ(part["hasNext"], n + 2 <= total.get<int>() ? 1 : 0) << list.path;
            }
            for (const auto& row : part[list.rowsKey])
                paged.push_back(row);
        }
        // Comparing whole JSON arrays checks both the set of rows and their order, so a repeated
        // or skipped row fails here.
        EXPECT_EQ(paged, whole[list.rowsKey]) << list.path << ": the pages in order are the whole list";

        // The last page of a hundred rows whose first row a list can hold lies past the end too.
        for (const char* beyond : {"1000", "92233720368547759"}) {
            const auto past = at(beyond, "100");
            // Some lists leave the rows key out of a page past the end; the others must send an
            // empty array.
            if (list.emptyPageWithoutRows)
                EXPECT_FALSE(past.contains(list.rowsKey)) << list.path << " page " << beyond;
            else
                EXPECT_EQ(past[list.rowsKey], nlohmann::json::array()) << list.path << " page " << beyond;
            EXPECT_EQ(past[list.totalKey], total) << list.path << " page " << beyond;
        }
    }
}

}  // namespace
}  // namespace vomo::test
