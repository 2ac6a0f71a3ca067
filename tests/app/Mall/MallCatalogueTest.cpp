/*
 * Checks the mall catalogue: the category and search-history records with their archives, then the
 * four catalogue requests of RequestManager against the fixture's server. The fixture's table of
 * requests pairs each request name with its reply path and a send function. Each send turns every
 * completion into one text line, with "nil" for a null list or error, so a single table of cases
 * can compare the calls and alerts of every request and outcome. Other tests reuse the table to
 * check that cancel() silences each completion, and check the query strings and log lines the
 * requests produce.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CClassifyModel.h"
#include "app/Mall/QKB2CGoodsSearchHistoryModel.h"
#include "app/Mall/QKB2CSearchGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/AlertView.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using platform::ui::AlertView;
using Items = MallRecords<std::shared_ptr<QKB2CSearchGoodsModel>>;

TEST(QKB2CClassifyModelTest, KeepsThreeKeysOfEachSubCategoryAndArchivesTitleAndList) {
    // Only the three operator keys of each sub-category survive: the first entry's "x" key is
    // dropped, and the second entry's numeric oprtCatNo stays a number rather than becoming text.
    const auto category = QKB2CClassifyModel::initWithAttributes(
        {{"catName", "服饰鞋包"},
         {"catNo", "CAT01"},
         {"categoryList",
          json::array({{{"oprtCatName", "上衣"}, {"oprtCatNo", "CAT0101"}, {"oprtCatPno", "CAT01"}, {"x", 1}},
                       {{"oprtCatName", "鞋靴"}, {"oprtCatNo", 102}}})}});
    EXPECT_EQ(category.mTitle.text(), "服饰鞋包");
    EXPECT_EQ(category.goodsCatNo.text(), "CAT01");
    EXPECT_FALSE(category.isExpand);
    EXPECT_EQ(category.dicsArray,
              json::parse(R"([{"oprtCatName":"上衣","oprtCatNo":"CAT0101","oprtCatPno":"CAT01"},
                              {"oprtCatName":"鞋靴","oprtCatNo":102}])"));

    // Without a categoryList the list is an empty JSON array, not null.
    EXPECT_EQ(QKB2CClassifyModel::initWithAttributes({{"catName", "空"}}).dicsArray, json::array());

    // The archive round trip keeps the title and the list but not goodsCatNo, which is why the
    // last check expects it absent.
    const std::string data = KeyedArchiver::archivedDataWithRootObject(category);
    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CClassifyModel>(data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mTitle, category.mTitle);
    EXPECT_EQ(back->dicsArray, category.dicsArray);
    EXPECT_FALSE(back->goodsCatNo.isPresent());
}

TEST(QKB2CGoodsSearchHistoryModelTest, ArchivesTheWordAndTheUser) {
    QKB2CGoodsSearchHistoryModel history;
    history.goodsName = "椰子";
    history.userID = "M00000001";
    const std::string data = KeyedArchiver::archivedDataWithRootObject(history);
    // The archive holds the two fields under the keys GoodsName and UserID, checked here as quoted
    // text inside the data.
    EXPECT_NE(data.find("\"GoodsName\""), std::string::npos);
    EXPECT_NE(data.find("\"UserID\""), std::string::npos);
    const auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CGoodsSearchHistoryModel>(data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->goodsName, "椰子");
    EXPECT_EQ(back->userID, "M00000001");
}

class MallCatalogueTest : public MallFixture {
  protected:
    // Writes a goods list as "[a,b]", "nil" for a null list and "?" for a record without a name; a
    // comma goes before each name once the text holds more than the opening bracket.
    static std::string items(const Items& list) {
        if (!list)
            return "nil";
        std::string text = "[";
        for (const auto& item : *list)
            text += (text.size() > 1 ? "," : "") + item->goodsName.text().value_or("?");
        return text + "]";
    }
    static std::string error(const MallError& error) {
        // The error's numeric code, or "nil" when there is no error.
        return error ? std::to_string(error->code) : std::string("nil");
    }

    /// Each of the four requests, its reply path and how its completion is written down.
    struct Request {
        const char* name;
        std::string path;
        std::function<void(RequestManager&, std::vector<std::string>&)> send;
    };
    // Built again on each call; each send captures the caller's calls vector by reference and
    // writes one line per completion, so that vector must outlive the request until it settles.
    static std::vector<Request> requests() {
        return {
            {"categories", "/mall/main/mobileGetTopCat.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestClassifyDataCompletion(
                     [&calls](const MallRecords<QKB2CClassifyModel>& list, const MallError& e) {
                         std::string text = "nil";
                         if (list) {
                             text = "[";
                             for (const auto& c : *list)
                                 text += (text.size() > 1 ? "," : "") + c.mTitle.text().value_or("?");
                             text += "]";
                         }
                         calls.push_back(text + " " + error(e));
                     });
             }},
            {"category goods", "/mall/commodity/mobileSearchCommoByAttr.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestGoodsCategoryWithClassifyNo(
                     std::string("CAT0101"), 1,
                     [&calls](const json& reply, const Items& list, const MallError& e) {
                         // The category goods completion also gets the raw reply, reduced here to
                         // "nil" or "reply" ahead of the list and the error.
                         calls.push_back(std::string(reply.is_null() ? "nil" : "reply") + " " + items(list) +
                                         " " + error(e));
                     });
             }},
            {"keyword", "/mall/commodity/mobileSearchCommodity.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestSearchGoodsWithKeyword(std::string("椰子"), 1,
                                                 [&calls](const Items& list, const MallError& e) {
                                                     calls.push_back(items(list) + " " + error(e));
                                                 });
             }},
            {"ordered", "/mall/commodity/mobileSearchCommoByOrder.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestSearchCommoByOrderCompletionWithQueryWord(
                     std::string("椰子"), std::string("price"), 1,
                     [&calls](const Items& list, const MallError& e) {
                         calls.push_back(items(list) + " " + error(e));
                     });
             }},
        };
    }
};

TEST_F(MallCatalogueTest, EachRequestsOutcomesAndAlerts) {
    const std::string categories =
        R"({"result":true,"categoryList":[{"catName":"服饰鞋包"},{"catName":"家居生活"}]})";
    const std::string goods =
        R"({"result":true,"productSearchResult":{"docs":[{"productName":"椰子壳收纳碗"}]}})";
    const std::string failed = R"({"result":false,"message":"系统维护中"})";
    struct Case {
        const char* request;
        const char* outcome;
        TestServer::Reply reply;
        std::string call;
        bool alert;
    };
    // Each row names a request and an outcome, the reply the server gives, the single line the
    // completion must write and whether one alert is shown. The rows pin differences between
    // requests: on a refusal categories, category goods and ordered show an alert but keyword does
    // not; a 503 yields error -1011 with an empty list, except ordered, whose list is null; a body
    // that is no JSON gives category goods error 3840 with neither reply nor list.
    const std::vector<Case> cases = {
        {"categories", "passed", mall(categories), "[服饰鞋包,家居生活] nil", false},
        {"categories", "failed", mall(failed), "[] nil", true},
        {"categories", "transport", TestServer::Reply::text("down", 503), "[] -1011", false},
        {"category goods", "passed", mall(goods), "reply [椰子壳收纳碗] nil", false},
        {"category goods", "passed without results", mall(R"({"result":true})"), "reply [] nil", false},
        {"category goods", "failed", mall(failed), "reply [] nil", true},
        {"category goods", "not JSON", TestServer::Reply::text("0(<x>);"), "nil nil 3840", false},
        {"category goods", "transport", TestServer::Reply::text("down", 503), "nil [] -1011", false},
        {"keyword", "passed", mall(goods), "[椰子壳收纳碗] nil", false},
        {"keyword", "failed", mall(failed), "[] nil", false},
        {"keyword", "transport", TestServer::Reply::text("down", 503), "[] -1011", false},
        {"ordered", "passed", mall(goods), "[椰子壳收纳碗] nil", false},
        {"ordered", "failed", mall(failed), "[] nil", true},
        {"ordered", "transport", TestServer::Reply::text("down", 503), "nil -1011", false},
    };
    for (const Case& c : cases) {
        // The inner loop only acts on the table entry whose name matches the case, so each case
        // sends exactly one request.
        for (const Request& r : requests()) {
            if (std::string(r.name) != c.request)
                continue;
            // Clearing the alert record per case makes the count below hold only this case's
            // alerts.
            AlertView::resetRecord();
            std::vector<std::string> calls;
            server.replyOnce(r.path, c.reply);
            r.send(*manager, calls);
            // The recorded line is compared only after settleRequests reports true; a false result
            // ends the test here.
            ASSERT_TRUE(settleRequests());
            EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.request << " " << c.outcome;
            // ASSERT rather than EXPECT, because the checks below index the first alert and need
            // the count to be right.
            ASSERT_EQ(AlertView::shownAlerts().size(), c.alert ? 1u : 0u) << c.request << " " << c.outcome;
            if (c.alert) {
                EXPECT_EQ(AlertView::shownAlerts()[0]->title(), "温馨提示");
                EXPECT_EQ(AlertView::shownAlerts()[0]->message(), "系统维护中");
            }
        }
    }
}

// Checks that cancel() on the manager stops each of the four completions from being called.
TEST_F(MallCatalogueTest, ACancelledRequestCallsNothing) {
    for (const Request& r : requests()) {
        // The reply is held back, so the request reaches the server but is not answered until
        // releaseHeld.
        server.reply(r.path, TestServer::Reply::heldBack(mall(R"({"result":true})")));
        std::vector<std::string> calls;
        const std::size_t before = server.requestCount();
        r.send(*manager, calls);
        // Waits until the server has counted this request, so cancel() acts on a request in flight
        // rather than one not yet sent.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() > before; }));
        // cancel() has to come before the held reply is released; in the other order the reply
        // could reach the completion first.
        manager->cancel();
        server.releaseHeld();
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(calls.empty()) << r.name;
    }
}

// The query word is escaped twice while the page, the sort field and the category number go as
// given. Each query starts with jsonpCallback=0, the category request adds sortType=desc, and all
// three requests accept a null completion.
TEST_F(MallCatalogueTest, QueryWordsAreEscapedTwiceAndTheOtherValuesGoAsTheyAre) {
    server.reply("/mall/commodity/mobileSearchCommodity.ihtml", mall(R"({"result":true})"));
    server.reply("/mall/commodity/mobileSearchCommoByOrder.ihtml", mall(R"({"result":true})"));
    server.reply("/mall/commodity/mobileSearchCommoByAttr.ihtml", mall(R"({"result":true})"));
    manager->requestSearchGoodsWithKeyword(std::string("牛奶"), 2, nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "/mall/commodity/"
              "mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=%25E7%2589%259B%25E5%25A5%25B6"
              "&page=2");
    // "A&B" is escaped to "A%26B" and then again to "A%2526B", as the first pass's '%' becomes
    // %25; the sort field and the page follow unchanged.
    manager->requestSearchCommoByOrderCompletionWithQueryWord(std::string("A&B"), std::string("salesVolume"),
                                                              3, nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "/mall/commodity/mobileSearchCommoByOrder.ihtml?jsonpCallback=0&queryWord=A%2526B"
              "&prodSortField=salesVolume&page=3");
    manager->requestGoodsCategoryWithClassifyNo(std::string("CAT0101"), 1, nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "/mall/commodity/"
              "mobileSearchCommoByAttr.ihtml?jsonpCallback=0&oprtCatNo=CAT0101&sortType=desc&page=1");
}

// Checks the category request's log: no urlStr line, the raw reply logged with its "0(" wrapper,
// one line describing the parsed list and exactly two lines starting with the resultDic mark.
TEST_F(MallCatalogueTest, TheCategoriesLogTheirOwnLines) {
    platform::foundation::LogCapture log;
    server.replyOnce("/mall/main/mobileGetTopCat.ihtml",
                     mall(R"({"result":true,"categoryList":[{"catName":"服饰鞋包","catNo":"CAT01"}]})"));
    // A null completion still lets the reply be parsed and logged.
    manager->requestClassifyDataCompletion(nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_FALSE(log.contains("urlStr"));
    EXPECT_TRUE(log.contains("requestClassifyDataCompletion->responseStr 0("));
    EXPECT_EQ(log.count("requestClassifyDatacompletion->classifyArray :(<QKB2CClassifyModel mTitle=服饰鞋包 "
                        "goodsCatNo=CAT01 dics=0>)"),
              1);
    int resultLines = 0;
    for (const std::string& line : log.lines())
        resultLines += line.rfind("requestClassifyDatacompletion->resultDic :", 0) == 0 ? 1 : 0;
    EXPECT_EQ(resultLines, 2);
}

}  // namespace
}  // namespace vomo::test
