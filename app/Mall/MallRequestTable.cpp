/*
 * Builds the table of mall request rows once and looks rows up in it by method name.
 * `makeMallRows` declares the session, goods, search, favourites, shop and region rows in place,
 * then lets the address, cart, checkout and order row sets append theirs, so the table keeps
 * declaration order. `rows()` holds the table in a function-local static built on the first call.
 * `find` walks the table from the start, so the earliest matching row wins. `row` turns a failed
 * lookup into an abort.
 */
#include "app/Mall/MallRequestTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Mall/MallAddressRows.h"
#include "app/Mall/MallCartRows.h"
#include "app/Mall/MallCheckoutRows.h"
#include "app/Mall/MallOrderRows.h"
#include "app/Network/AppConfig.h"

namespace vomo {

namespace {

std::vector<MallRequestRow> makeMallRows() {
    std::vector<MallRequestRow> rows;

    // Session and settings.
    {
        // No query keys, so the request takes no arguments; `systemType=1` is written into the
        // path as a fixed pair. With `MallTest::None` every parsed object reply passes.
        MallRequestRow row;
        row.method = "requestCheckVersionCompletion:";
        row.path = "mall/main/mobileGetVersionInfo.ihtml?jsonpCallback=0&systemType=1";
        row.test = MallTest::None;
        row.logLines = kMallLogUrl | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestQKB2CCheckUserLoginCompletion:";
        row.path = "mall/member/mobileLoginMemberInfo.ihtml?jsonpCallback=0";
        row.test = MallTest::None;
        row.logLines = kMallLogResult;
        // The log label replaces the method's part before its first colon on every log line of
        // this row.
        row.logLabel = "requestCheckUserLoginCompletion";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestO2OWebLoginToB2cCompletion:";
        // A sign-on row's base is the sign-on host without its last slash, which is why the path
        // starts with "/". The app id is joined into the path once, when the table is built.
        row.host = MallHost::SignOn;
        row.path = "/mobi/sso-v1/success.do?appId=" + std::string(AppConfig::kSsoAppId);
        row.test = MallTest::None;
        row.logLines = kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestImagePathCompletion:";
        row.path = "mall/main/mobileGetProperty.ihtml?jsonpCallback=0";
        row.test = MallTest::Result;
        // Dictionary records make exactly one record from `propertiesConstant`, even when that key
        // is absent. `alert` shows the reply's message on a failed test. `kMallLogResultAfterTest`
        // repeats the result line once the test passes.
        row.recordsFrom = MallRecordsFrom::Dictionary;
        row.recordsPath = "propertiesConstant";
        row.listName = "remoteServerSettingArray";
        row.shape = MallShape::RecordsError;
        row.alert = true;
        row.logLines = kMallLogDefault | kMallLogResultAfterTest;
        rows.push_back(row);
    }

    // Goods detail.
    {
        MallRequestRow row;
        row.method = "requestGoodsDetailWithProductNo:completion:";
        row.path = "/mall/commodity/mobileGetCommodityDetail.ihtml?jsonpCallback=0&prodNo=";
        // `endsPath` means the path already ends in "&prodNo=", so only the value is appended. The
        // default Text kind writes a nil argument as "(null)".
        row.query = {{.name = "prodNo", .endsPath = true}};
        row.test = MallTest::Result;
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }

    // Home floors and recommendations.
    {
        MallRequestRow row;
        row.method = "requestQKB2CHomePageDataCompletion:";
        row.path = "/index/home.ihtml?jsonpCallback=0";
        row.test = MallTest::Code200;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        row.logLabel = "requestHomePageDataCompletion";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestGuessYouLikeByPageNo:pageSize:completion:";
        row.path = "/index/recommend.ihtml?jsonpCallback=0";
        // Number keys take whole-number arguments in decimal, in key order: arguments (2, 10) fill
        // pageNo=2 and pageSize=10.
        row.query = {{.name = "pageNo", .kind = MallValue::Number},
                     {.name = "pageSize", .kind = MallValue::Number}};
        row.test = MallTest::Code200;
        // An unwrapped "null" reply ends this request with the parse-failure arguments and no
        // error, rather than failing to parse.
        row.nullIsNothing = true;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        // The "urlStr" line uses this label, while the response and result lines use `logLabel`.
        row.urlLogLabel = "requestGuessYouLikeByPageNo";
        row.logLabel = "requestGuessYouLikeCompletion";
        rows.push_back(row);
    }

    // Catalogue and search.
    {
        MallRequestRow row;
        row.method = "requestClassifyDataCompletion:";
        row.path = "mall/main/mobileGetTopCat.ihtml?jsonpCallback=0";
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "categoryList";
        row.listName = "classifyArray";
        row.shape = MallShape::RecordsError;
        row.alert = true;
        // This row writes no "urlStr" line. The response line uses the prefix below instead of
        // "<label>->responseStr :".
        row.logLines = kMallLogResponse | kMallLogResult | kMallLogResultAfterTest | kMallLogRecords;
        row.logLabel = "requestClassifyDatacompletion";
        row.responseLogPrefix = "requestClassifyDataCompletion->responseStr ";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestGoodsCategoryWithClassifyNo:pageNo:completion:";
        row.path = "mall/commodity/mobileSearchCommoByAttr.ihtml?jsonpCallback=0";
        // `sortType` is Fixed and takes no argument, so the request's two arguments fill
        // `oprtCatNo` and `page`, and "desc" is always sent between them.
        row.query = {{.name = "oprtCatNo"},
                     {.name = "sortType", .kind = MallValue::Fixed, .fixed = "desc"},
                     {.name = "page", .kind = MallValue::Number}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        // The dotted path reaches `docs` inside `productSearchResult`. When either step is
        // missing, or the value is not an array, the passed reply yields an empty list.
        row.recordsPath = "productSearchResult.docs";
        row.listName = "classifyArray";
        row.shape = MallShape::ReplyRecordsError;
        row.alert = true;
        row.responseLogPrefix = "requestGoodsCategoryWithClassifyNo->responseStr ";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestSearchGoodsWithKeyword:pageNo:completion:";
        row.path = "mall/commodity/mobileSearchCommodity.ihtml?jsonpCallback=0";
        // The keyword is escaped, and that result is escaped again. Each pass also escapes & = + ?
        // #, so the keyword cannot end its pair or start another.
        row.query = {{.name = "queryWord", .kind = MallValue::EscapedTwice},
                     {.name = "page", .kind = MallValue::Number}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "productSearchResult.docs";
        row.listName = "classifyArray";
        row.shape = MallShape::RecordsError;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestSearchCommoByOrderCompletionWithQueryWord:prodSortField:pageNo:completion:";
        row.path = "mall/commodity/mobileSearchCommoByOrder.ihtml?jsonpCallback=0";
        row.query = {{.name = "queryWord", .kind = MallValue::EscapedTwice},
                     {.name = "prodSortField"},
                     {.name = "page", .kind = MallValue::Number}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "productSearchResult.docs";
        row.listName = "classifyArray";
        row.shape = MallShape::RecordsError;
        row.alert = true;
        row.logLines = kMallLogResponse | kMallLogResult | kMallLogRecords;
        rows.push_back(row);
    }

    // Goods comments, stock and recommendations.
    {
        MallRequestRow row;
        row.method = "requestGoodsCommentsWithPageNo:prodNo:state:completion:";
        row.path = "mall/commodity/mobileGetComments.ihtml?jsonpCallback=0";
        // Arguments fill keys in this order: commoNo, state, pageNo. This differs from the order
        // of the method name's parts.
        row.query = {{.name = "commoNo"}, {.name = "state"}, {.name = "pageNo", .kind = MallValue::Number}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "comments.rows";
        row.listName = "commentsArray";
        row.shape = MallShape::RecordsErrorReply;
        // `label()` uses a set log label verbatim, colon included, so these lines read
        // "requestGoodsCommentsWithPageNo:state->…".
        row.logLabel = "requestGoodsCommentsWithPageNo:state";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestGoodsCommentsCountWithProNo:completion:";
        row.path = "mall/commodity/mobileGetCommentsCountNum.ihtml?jsonpCallback=0";
        row.query = {{.name = "commoNo"}};
        // With no records source, a reply that passes the None test still gives an empty list. The
        // completion gets that empty list, no error, and the whole reply.
        row.test = MallTest::None;
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        row.urlLogLabel = "requestGoodsCommentsCountWithPageNo:state";
        row.logLabel = "requestGoodsCommentsCountWithCount:state";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestStoreWithProductNo:completion:";
        row.path = "mall/commodity/mobileGetProductStock.ihtml?jsonpCallback=0";
        row.query = {{.name = "productNo"}};
        row.test = MallTest::None;
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestRecommendGoodsWithProductNo:completion:";
        row.path = "mall/commodity/mobileGetCommoRecommend.ihtml?jsonpCallback=0";
        row.query = {{.name = "productNo"}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "commoList";
        row.listName = "goodsListArray";
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogResponse | kMallLogResult | kMallLogRecords;
        row.logLabel = "requestRecommandGoodsWithProductNo";
        row.responseLogPrefix = "requestRecommandGoodsWithProductNo->responseStr ";
        rows.push_back(row);
    }

    // Favourites.
    {
        MallRequestRow row;
        row.method = "requestMyCollectionWithpageNo:completion:";
        row.path = "mall/member/mobileMyCollect.ihtml?jsonpCallback=0";
        row.query = {{.name = "pageNo", .kind = MallValue::Number}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "pageFinder.rows";
        row.listName = "resultArr";
        row.shape = MallShape::RecordsErrorReply;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestAddToCollectionWithProdNo:commodityID:completion:";
        row.path = "mall/member/mobileAddCommodityCollect.ihtml?jsonpCallback=0";
        row.query = {{.name = "prodNo"}, {.name = "commodityId"}};
        row.test = MallTest::Result;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "pageFinde";
        row.listName = "resultArr";
        row.shape = MallShape::RecordsErrorReply;
        row.logLabel = "requestAddToCollectionWithCommodityID";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestCancelCollectionWithCollectionID:completion:";
        row.path = "mall/member/mobileDeleteMyCollect.ihtml?jsonpCallback=0";
        row.query = {{.name = "collectId"}};
        row.test = MallTest::None;
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }

    // A mall shop's home, categories and search.
    {
        MallRequestRow row;
        row.method = "requestShopHomeWithShopId:completion:";
        // Code200 passes only when the reply's `code`, read as text, equals "200".
        row.path = "/mall/shop/api/shopHome.ihtml?jsonpCallback=0";
        row.query = {{.name = "shopId"}};
        row.test = MallTest::Code200;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestShopHomeClassifyWithShopId:completion:";
        row.path = "/mall/shop/api/shopProductCategories.ihtml?jsonpCallback=0";
        row.query = {{.name = "shopId"}};
        row.test = MallTest::Code200;
        row.logLines = kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method =
            "requestShopHomeSearchCommoByOrderCompletionWithShopId:keyword:catNo:sortKey:pageNo:pageSize:"
            "completion:";
        row.path = "/mall/CommodityList/api/searchShopProduct.ihtml?jsonpCallback=0";
        // With `nilIsEmpty`, an absent keyword or category goes as empty text, before any
        // escaping. An absent `sortKey` is still written "(null)".
        row.query = {{.name = "shopId"},
                     {.name = "keyWord", .kind = MallValue::EscapedTwice, .nilIsEmpty = true},
                     {.name = "catNo", .nilIsEmpty = true},
                     {.name = "sortKey"},
                     {.name = "pageNo", .kind = MallValue::Number},
                     {.name = "pageSize", .kind = MallValue::Number}};
        // CodePresent passes any reply that has a `code` at all, whatever its value.
        row.test = MallTest::CodePresent;
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "obj.data";
        row.listName = "searchResults";
        row.shape = MallShape::RecordsError;
        rows.push_back(row);
    }

    // The mall's regions and its shops by province.
    {
        MallRequestRow row;
        row.method = "requestB2CGEOAreaCompletion:";
        row.path = "/mall/CommodityList/api/geoRegion.ihtml?jsonpCallback=0";
        row.test = MallTest::Code200;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestB2CShopListWithProvinceCode:provinceName:pageNo:pageSize:completion:";
        row.path = "/mall/ShopList/api/shopList.ihtml?jsonpCallback=0";
        row.query = {{.name = "provinceCode"},
                     {.name = "provinceName", .kind = MallValue::Escaped},
                     {.name = "pageNo", .kind = MallValue::Number},
                     {.name = "pageSize", .kind = MallValue::Number}};
        row.test = MallTest::Code200;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult;
        rows.push_back(row);
    }
    // The appended sets come after every row above. A method name declared both here and there
    // resolves to the row above, because `find` returns the first match.
    MallAddressRows::append(rows);
    MallCartRows::append(rows);
    MallCheckoutRows::append(rows);
    MallOrderRows::append(rows);
    return rows;
}

}  // namespace

const std::vector<MallRequestRow>& MallRequestTable::rows() {
    // Built on the first call, with initialisation that is thread-safe under the language rules.
    // The table is never modified afterwards, so the row references and pointers handed out stay
    // valid for the program's lifetime.
    static const std::vector<MallRequestRow> table = makeMallRows();
    return table;
}

const MallRequestRow* MallRequestTable::find(std::string_view method) {
    for (const MallRequestRow& row : rows()) {
        // A row matches on its full name or on its name up to the first colon.
        // "requestImagePathCompletion" and "requestImagePathCompletion:" both find the same row. A
        // row name without a colon makes `find` return npos, so the whole name is compared.
        if (row.method == method || std::string_view(row.method).substr(0, row.method.find(':')) == method) {
            return &row;
        }
    }
    return nullptr;
}

const MallRequestRow& MallRequestTable::row(std::string_view method) {
    const MallRequestRow* found = find(method);
    if (found == nullptr) {
        // `%.*s` with an explicit length prints the view without relying on a terminating null.
        std::fprintf(stderr, "MallRequestTable: no row for %.*s\n", static_cast<int>(method.size()),
                     method.data());
        std::abort();
    }
    return *found;
}

}  // namespace vomo
