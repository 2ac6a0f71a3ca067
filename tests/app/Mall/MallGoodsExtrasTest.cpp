/*
 * Tests for the mall's comment, recommendation and favourite records, and for the RequestManager
 * calls that fetch them. The model tests build records straight from JSON with initWithAttributes
 * and check which keys each one reads, that values keep their JSON type, and what copy keeps. The
 * fixture tests queue one canned reply per path on the shared server, send a request through the
 * shared manager, wait with settleRequests, and compare a one-line summary of each completion call
 * (record count, error code, whether a reply came) against a table of outcomes. The last tests
 * check the query strings sent and the labelled lines each request writes to the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CCollectionModel.h"
#include "app/Mall/QKB2CCommentModel.h"
#include "app/Mall/QKB2CGoodsModel.h"
#include "app/Mall/QKB2CRecommendGoodsModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

// Plain test without the fixture: this initWithAttributes returns the comment by value, so fields
// are read with "." where the other records use "->".
TEST(QKB2CCommentModelTest, ReadsEveryFieldAsGivenAndLeavesMissingOnesEmpty) {
    const auto comment = QKB2CCommentModel::initWithAttributes({{"memberName", "椰**友"},
                                                                {"commoName", "椰子印花文化衫"},
                                                                {"commentContent", "好"},
                                                                {"createTime", "2026-05-18 02:30:00"},
                                                                {"commentScore", 5},
                                                                {"goodNum", "2"},
                                                                {"total", 3}});
    EXPECT_EQ(comment.memberName.text(), "椰**友");
    EXPECT_EQ(comment.commoName.text(), "椰子印花文化衫");
    EXPECT_EQ(comment.commentContent.text(), "好");
    EXPECT_EQ(comment.createTime.text(), "2026-05-18 02:30:00");
    // Kept as the reply gives it: a number stays a number, a text a text.
    EXPECT_EQ(comment.commentScore, MallField(json(5)));
    EXPECT_EQ(comment.goodNum, MallField(json("2")));
    EXPECT_EQ(comment.total, MallField(json(3)));
    // generalNum and inferiorNum have no key in the input, so they stay absent rather than
    // becoming zero or an empty text.
    EXPECT_FALSE(comment.generalNum.isPresent());
    EXPECT_FALSE(comment.inferiorNum.isPresent());
}

// The products array holds two entries and the record takes sellPrice and prodNo from the last
// one, so 42 and "P100303" win over 39 and "P100301"; the top-level prodNo "P-top" and picUrl are
// passed only to show they are ignored.
TEST(QKB2CRecommendGoodsModelTest, TakesTheLastProductAndNoneOfTheGoodsLinesKeys) {
    const auto goods = QKB2CRecommendGoodsModel::initWithAttributes(json::parse(R"({
        "commoName": "椰子沙滩拖鞋", "commoNo": "C1003", "prodName": "防滑软底", "defaultPic": "goods/C1003-1.png",
        "costPrice": 39, "marketPrice": 59, "prodNo": "P-top", "picUrl": "goods/x.png",
        "products": [{"prodNo": "P100301", "sellPrice": 39}, {"prodNo": "P100303", "sellPrice": 42}]})"));
    EXPECT_EQ(goods->recommendGoodsName.text(), "椰子沙滩拖鞋");
    EXPECT_EQ(goods->commodityNo.text(), "C1003");
    EXPECT_EQ(goods->summary.text(), "防滑软底");
    EXPECT_EQ(goods->defaultPic.text(), "goods/C1003-1.png");
    // price comes from costPrice (39), not from a product's sellPrice, and marketPrice from the
    // top-level key.
    EXPECT_EQ(goods->price, MallField(json(39)));
    EXPECT_EQ(goods->marketPrice, MallField(json(59)));
    EXPECT_EQ(goods->sellPrice, MallField(json(42)));
    EXPECT_EQ(goods->goodsNo.text(), "P100303");
    // The goods line's own keys are not read.
    EXPECT_FALSE(goods->goodsName.isPresent());
    EXPECT_FALSE(goods->imgURL.isPresent());
    // A recommendation gets no detail model, while a goods line built by QKB2CGoodsModel always
    // has one.
    EXPECT_EQ(goods->goodsDetailModel, nullptr);

    // An empty products array leaves both product-derived fields absent instead of taking
    // defaults.
    const auto plain =
        QKB2CRecommendGoodsModel::initWithAttributes({{"commoName", "空"}, {"products", json::array()}});
    EXPECT_FALSE(plain->sellPrice.isPresent());
    EXPECT_FALSE(plain->goodsNo.isPresent());

    // The copy is the base record's: its twelve fields, not the recommended name.
    const auto copy = std::dynamic_pointer_cast<QKB2CRecommendGoodsModel>(goods->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->goodsNo.text(), "P100303");
    EXPECT_EQ(copy->summary.text(), "防滑软底");
    EXPECT_FALSE(copy->recommendGoodsName.isPresent());
}

// Two pictures, one relative and one full URL, are both kept unchanged; no image base is prepended
// to a favourite's picture.
TEST(QKB2CCollectionModelTest, ReadsItsOwnKeysAndKeepsThePictureAsGiven) {
    struct Case {
        const char* picture;
        const char* kept;
    };
    for (const Case& c : {Case{"goods/C1002-1.png", "goods/C1002-1.png"},
                          Case{"http://img.test/ecos_img/a.png", "http://img.test/ecos_img/a.png"}}) {
        // Keys map as id to collectionID, defaultPic to imgURL, commoName to goodsName, productNo
        // to goodsNo and commoPrice to price; prodName is passed only to show that summary is not
        // filled from it.
        const auto entry = QKB2CCollectionModel::initWithAttributes({{"id", "7"},
                                                                     {"defaultPic", c.picture},
                                                                     {"commoName", "椰子壳收纳碗"},
                                                                     {"productNo", "P100201"},
                                                                     {"commoPrice", 29},
                                                                     {"prodName", "not read"}});
        EXPECT_EQ(entry->collectionID.text(), "7");
        EXPECT_EQ(entry->imgURL.text(), c.kept);
        EXPECT_EQ(entry->goodsName.text(), "椰子壳收纳碗");
        EXPECT_EQ(entry->goodsNo.text(), "P100201");
        EXPECT_EQ(entry->price, MallField(json(29)));
        EXPECT_FALSE(entry->summary.isPresent());
    }
    // An empty object yields an entry with no picture at all, so an absent key is not replaced by
    // a default.
    EXPECT_FALSE(QKB2CCollectionModel::initWithAttributes(json::object())->imgURL.isPresent());
}

// Fixture that drives each request through the fixture's manager and server and reduces every
// completion call to text, so whole outcome tables can be compared case by case.
class MallGoodsExtrasTest : public MallFixture {
  protected:
    // A null MallError prints "nil"; otherwise its numeric code is printed.
    static std::string error(const MallError& error) { return error ? std::to_string(error->code) : "nil"; }
    template <typename Record>
    static std::string count(const MallRecords<Record>& list) {
        // Keeps a null list ("nil") apart from an empty one ("0"); several requests differ only in
        // that.
        return list ? std::to_string(list->size()) : "nil";
    }
    /// "<records> <error> <reply>" as a completion of shape (records, error, reply) got them.
    template <typename Record>
    static MallRecordsErrorReplyCompletion<Record> writeTo(std::vector<std::string>& calls) {
        // The callback holds calls by reference, so the vector must live until settleRequests
        // returns; the reply is only marked "reply" or "nil", never dumped.
        return [&calls](const MallRecords<Record>& list, const MallError& e, const json& reply) {
            calls.push_back(count(list) + " " + error(e) + " " + (reply.is_null() ? "nil" : "reply"));
        };
    }

    // One request under test: name is matched against Case::request, path is where the reply is
    // queued, and send issues the call with a recording completion.
    struct Request {
        const char* name;
        std::string path;
        std::function<void(RequestManager&, std::vector<std::string>&)> send;
    };
    static std::vector<Request> goodsRequests() {
        // number is captured by value in each lambda, so the returned functions do not refer to
        // this local after it ends.
        const Text number = std::string("P100101");
        return {
            {"comments", "/mall/commodity/mobileGetComments.ihtml",
             [number](RequestManager& m, std::vector<std::string>& calls) {
                 // Page 1 with state "0"; comments and count complete with comment records held by
                 // value, while stock and recommend use shared pointers.
                 m.requestGoodsCommentsWithPageNo(1, number, std::string("0"),
                                                  writeTo<QKB2CCommentModel>(calls));
             }},
            {"count", "/mall/commodity/mobileGetCommentsCountNum.ihtml",
             [number](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestGoodsCommentsCountWithProNo(number, writeTo<QKB2CCommentModel>(calls));
             }},
            {"stock", "/mall/commodity/mobileGetProductStock.ihtml",
             [number](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestStoreWithProductNo(number, writeTo<std::shared_ptr<QKB2CGoodsModel>>(calls));
             }},
            {"recommend", "/mall/commodity/mobileGetCommoRecommend.ihtml",
             [number](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestRecommendGoodsWithProductNo(
                     number, writeTo<std::shared_ptr<QKB2CRecommendGoodsModel>>(calls));
             }},
        };
    }
    static std::vector<Request> favouriteRequests() {
        using Entry = std::shared_ptr<QKB2CCollectionModel>;
        return {
            {"list", "/mall/member/mobileMyCollect.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestMyCollectionWithpageNo(1, writeTo<Entry>(calls));
             }},
            {"add", "/mall/member/mobileAddCommodityCollect.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestAddToCollectionWithProdNo(std::string("P100201"), std::string("C1002"),
                                                    writeTo<Entry>(calls));
             }},
            {"remove", "/mall/member/mobileDeleteMyCollect.ihtml",
             [](RequestManager& m, std::vector<std::string>& calls) {
                 m.requestCancelCollectionWithCollectionID(std::string("7"), writeTo<Entry>(calls));
             }},
        };
    }

    // One expected outcome: the request's name, a label for failure messages, the canned reply and
    // the single summary line the completion must produce.
    struct Case {
        const char* request;
        const char* outcome;
        TestServer::Reply reply;
        const char* call;
    };
    // Each case runs every request whose name it matches; a case naming no request sends nothing
    // and checks nothing.
    void runCases(const std::vector<Request>& requests, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            for (const Request& r : requests) {
                if (std::string(r.name) != c.request)
                    continue;
                std::vector<std::string> calls;
                // replyOnce serves this reply to one request only, so each case gets its own
                // answer and earlier cases do not leak into later ones.
                server.replyOnce(r.path, c.reply);
                r.send(*manager, calls);
                // ASSERT ends the test if requests do not settle, rather than comparing a calls
                // list that may still be filling.
                ASSERT_TRUE(settleRequests());
                // Exactly one completion call is expected per request, never zero or two.
                EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.request << " " << c.outcome;
            }
        }
    }
};

// Outcomes differ per request: comments pass null records on a failed result or transport error,
// the other three pass an empty list; count and stock give 0 records in every case here, even on
// success; recommend passes no reply when it succeeds but does when the result is false; text that
// is not JSON gives code 3840 and no reply.
TEST_F(MallGoodsExtrasTest, EachGoodsRequestsOutcomes) {
    const auto down = TestServer::Reply::text("down", 503);
    const std::string failed = R"({"result":false,"message":"系统维护中"})";
    const std::vector<Case> cases = {
        {"comments", "passed", mall(R"({"result":true,"comments":{"rows":[{"commentContent":"好"},{}]}})"),
         "2 nil reply"},
        {"comments", "passed without comments", mall(R"({"result":true})"), "0 nil reply"},
        {"comments", "failed", mall(failed), "nil nil reply"},
        {"comments", "transport", down, "nil -1011 nil"},
        {"comments", "not JSON", TestServer::Reply::text("0(<x>);"), "nil 3840 nil"},
        {"count", "result true", mall(R"({"result":true,"goodNum":2})"), "0 nil reply"},
        {"count", "result false", mall(failed), "0 nil reply"},
        {"count", "transport", down, "0 -1011 nil"},
        {"stock", "result true", mall(R"({"result":true,"stock":12})"), "0 nil reply"},
        {"stock", "result false", mall(failed), "0 nil reply"},
        {"stock", "transport", down, "0 -1011 nil"},
        {"recommend", "passed", mall(R"({"result":true,"commoList":[{"commoName":"a"},{"commoName":"b"}]})"),
         "2 nil nil"},
        {"recommend", "failed", mall(failed), "0 nil reply"},
        {"recommend", "transport", down, "0 -1011 nil"},
    };
    runCases(goodsRequests(), cases);
}

// Every favourite outcome here, transport errors included, gives an empty list rather than null,
// and a reply without entries gives 0 with the reply still passed on.
TEST_F(MallGoodsExtrasTest, EachFavouriteRequestsOutcomes) {
    const auto down = TestServer::Reply::text("down", 503);
    const std::vector<Case> cases = {
        {"list", "passed", mall(R"({"result":true,"pageFinder":{"rows":[{"id":"1"},{"id":"2"}]}})"),
         "2 nil reply"},
        {"list", "passed without pageFinder", mall(R"({"result":true})"), "0 nil reply"},
        {"list", "failed", mall(R"({"result":false,"message":"未登录，请先登录"})"), "0 nil reply"},
        {"list", "transport", down, "0 -1011 nil"},
        // The add reads its entries from "pageFinde", not from the list's "pageFinder".
        {"add", "passed", mall(R"({"result":true,"pageFinde":[{"id":"9"}],"pageFinder":{"rows":[{},{}]}})"),
         "1 nil reply"},
        {"add", "passed without entries", mall(R"({"result":true})"), "0 nil reply"},
        {"add", "failed", mall(R"({"result":false,"message":"商品不存在或已下架"})"), "0 nil reply"},
        {"remove", "result true", mall(R"({"result":true})"), "0 nil reply"},
        {"remove", "result false", mall(R"({"result":false,"message":"收藏不存在"})"), "0 nil reply"},
        {"remove", "transport", down, "0 -1011 nil"},
    };
    runCases(favouriteRequests(), cases);
}

// Follows one entry through the real reply path and checks that pageNo follows jsonpCallback=0 in
// the query.
TEST_F(MallGoodsExtrasTest, AFavouriteListEntryIsReadFromTheRows) {
    server.replyOnce("/mall/member/mobileMyCollect.ihtml",
                     mall(R"({"result":true,"pageFinder":{"rows":[{"id":"3","defaultPic":"goods/C1002-1.png",
                              "commoName":"椰子壳收纳碗","productNo":"P100201","commoPrice":29}]}})"));
    MallRecords<std::shared_ptr<QKB2CCollectionModel>> got;
    manager->requestMyCollectionWithpageNo(
        2, [&got](const auto& list, const MallError&, const json&) { got = list; });
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target, "/mall/member/mobileMyCollect.ihtml?jsonpCallback=0&pageNo=2");
    ASSERT_TRUE(got && got->size() == 1);
    EXPECT_EQ((*got)[0]->collectionID.text(), "3");
    EXPECT_EQ((*got)[0]->imgURL.text(), "goods/C1002-1.png");
}

TEST_F(MallGoodsExtrasTest, ValuesGoAsTheyAreAndTheLogLinesCarryTheirOwnLabels) {
    // Every goods path gets the same reply, holding both commoList and comments.rows, so each of
    // the four requests finds the key it reads.
    for (const Request& r : goodsRequests())
        server.reply(r.path,
                     mall(R"({"result":true,"commoList":[{"commoName":"a"}],"comments":{"rows":[{}]}})"));
    platform::foundation::LogCapture log;
    // A null completion shows the request still runs and logs; the query orders commoNo, then
    // state, then pageNo after jsonpCallback=0.
    manager->requestGoodsCommentsWithPageNo(3, std::string("P100101"), std::string("2"), nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(server.lastRequest().target,
              "/mall/commodity/mobileGetComments.ihtml?jsonpCallback=0&commoNo=P100101&state=2&pageNo=3");
    // These three go out together and are settled by one settleRequests call; only their log lines
    // are checked.
    manager->requestGoodsCommentsCountWithProNo(std::string("P1"), nullptr);
    manager->requestStoreWithProductNo(std::string("P1"), nullptr);
    manager->requestRecommendGoodsWithProductNo(std::string("P1"), nullptr);
    ASSERT_TRUE(settleRequests());

    // Labels are pinned exactly as the requests write them: the count request labels its URL line
    // differently from its reply lines, and the recommend request's responseStr line has no colon
    // before the reply.
    for (const char* line : {
             "requestGoodsCommentsWithPageNo:state->urlStr :",
             "requestGoodsCommentsWithPageNo:state->responseStr :",
             "requestGoodsCommentsWithPageNo:state->commentsArray :(",
             "requestGoodsCommentsCountWithPageNo:state->urlStr :",
             "requestGoodsCommentsCountWithCount:state->responseStr :",
             "requestGoodsCommentsCountWithCount:state->resultDic :",
             "requestStoreWithProductNo->urlStr :",
             "requestStoreWithProductNo->resultDic :",
             "requestRecommandGoodsWithProductNo->responseStr 0(",
             "requestRecommandGoodsWithProductNo->resultDic :",
             "requestRecommandGoodsWithProductNo->goodsListArray :(<QKB2CRecommendGoodsModel",
         })
        EXPECT_TRUE(log.contains(line)) << line;
    // Negative checks fix the label choice: the count URL line uses only the PageNo label, and the
    // recommend request writes no URL line and never logs under the method's own spelling.
    for (const char* line :
         {"requestGoodsCommentsCountWithCount:state->urlStr", "requestRecommendGoodsWithProductNo",
          "requestRecommandGoodsWithProductNo->urlStr"})
        EXPECT_FALSE(log.contains(line)) << line;
}

TEST_F(MallGoodsExtrasTest, FavouriteRequestsSendTheirKeysAndLabelTheirLists) {
    // Each reply carries both pageFinde and pageFinder, so each favourite request has entries
    // under the key it reads.
    for (const Request& r : favouriteRequests())
        server.reply(r.path,
                     mall(R"({"result":true,"pageFinde":[{"id":"1"}],"pageFinder":{"rows":[{"id":"2"}]}})"));
    platform::foundation::LogCapture log;
    for (const Request& r : favouriteRequests()) {
        std::vector<std::string> calls;
        // calls is thrown away; this test checks only what was sent and what was logged.
        r.send(*manager, calls);
        ASSERT_TRUE(settleRequests());
    }
    std::vector<std::string> targets;
    // The server keeps every request sent during the test, so targets are searched for rather than
    // compared in order.
    for (const auto& request : server.requests())
        targets.push_back(request.target);
    EXPECT_NE(
        std::find(
            targets.begin(), targets.end(),
            "/mall/member/mobileAddCommodityCollect.ihtml?jsonpCallback=0&prodNo=P100201&commodityId=C1002"),
        targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(),
                        "/mall/member/mobileDeleteMyCollect.ihtml?jsonpCallback=0&collectId=7"),
              targets.end());
    // The list logs the entry from pageFinder.rows (id 2) and the add logs the one from pageFinde
    // (id 1), showing each reads its own key.
    EXPECT_TRUE(
        log.contains("requestMyCollectionWithpageNo->resultArr :(<QKB2CCollectionModel collectionID=2"));
    EXPECT_TRUE(log.contains(
        "requestAddToCollectionWithCommodityID->resultArr :(<QKB2CCollectionModel collectionID=1"));
    EXPECT_TRUE(log.contains("requestCancelCollectionWithCollectionID->urlStr :"));
}

}  // namespace
}  // namespace vomo::test
