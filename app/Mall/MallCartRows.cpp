/*
 * Appends the four cart rows to the shared row table. Each row is only data that MallRequestFrame
 * later turns into a request, so the order of a row's `query` entries is the order in which a
 * caller's arguments are bound and sent.
 */
#include "app/Mall/MallCartRows.h"

namespace vomo {

// Each block fills a fresh row and pushes a copy of it, so a field set for one row never carries
// into the next.
void MallCartRows::append(std::vector<MallRequestRow>& rows) {
    {
        MallRequestRow row;
        row.method = "requestShoppingCartByFoodType:completion:";
        row.path = "mall/cart/mobileViewMyCart.ihtml?jsonpCallback=0";
        // The single key binds the first argument and is appended after the path's own
        // '?jsonpCallback=0' as '&foodType=<value>'.
        row.query = {{.name = "foodType"}};
        row.shape = MallShape::Cart;
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogHeaders | kMallLogResult;
        row.urlLogLabel = "requestShoppingCartByFoodType";
        row.logLabel = "requestShoppingCartcompletion";
        row.responseLogPrefix = "requestShoppingCartCompletion->responseStr ";
        row.headersLogPrefix = "requestShoppingCartCompletion->responseHeaderFieldsDic ";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestShoppingCartGoodsStatusWith:addOrReductProdNO:productCount:completion:";
        row.path = "mall/cart/mobileUpdateCartProd.ihtml?jsonpCallback=0";
        row.query = {{.name = "checkProds"}, {.name = "prodNo"}, {.name = "num"}};
        row.shape = MallShape::Cart;
        row.logLines = kMallLogUrl | kMallLogHeaders | kMallLogResult;
        row.headersLogPrefix = "requestShoppingCartGoodsStatusWith->responseHeaderFieldsDic ";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestAddToShoppingCartWith:productCount:sellType:completion:";
        row.path = "mall/cart/mobileAddProdToCart.ihtml?jsonpCallback=0";
        row.query = {{.name = "prodNo"}, {.name = "num"}, {.name = "sellType"}};
        // With `recordsFrom` set to Array, the records come from the array at the dotted
        // `recordsPath`: the reply's 'orderData' dictionary, then its 'orderItems' value.
        row.recordsFrom = MallRecordsFrom::Array;
        row.recordsPath = "orderData.orderItems";
        row.listName = "goodsListArray";
        row.shape = MallShape::RecordsErrorReply;
        row.logLines = kMallLogUrl | kMallLogHeaders | kMallLogResult | kMallLogRecords;
        row.urlLogLabel = "requestAddGoodsToShoppingCartWith";
        row.headersLogPrefix = "requestAddToShoppingCartWith->responseHeaderFieldsDic ";
        rows.push_back(row);
    }
    {
        MallRequestRow row;
        row.method = "requestDeleteShoppingCartGoodsWithCheckedProds:deleteProds:completion:";
        row.path = "mall/cart/mobileDelCartProd.ihtml?jsonpCallback=0";
        // Nothing to delete but the checked goods: the pair is left out.
        row.query = {{.name = "prodNos"},
                     {.name = "prodNo", .leftOutWhenKey = "prodNo", .leftOutWhenText = ""}};
        row.shape = MallShape::Cart;
        row.listName = "goodsListArray";
        // The bits are or-ed together. This row has no kMallLogHeaders bit, so `read` writes no
        // header line and the row needs no `headersLogPrefix`.
        row.logLines = kMallLogUrl | kMallLogResponse | kMallLogResult | kMallLogRecords;
        row.urlLogLabel = "requestDeleteShoppingCartGoodsWithCheckedProds";
        row.logLabel = "requestDeleteShoppingCartGoodsWith";
        row.responseLogPrefix = "requestDeleteShoppingCartGoodsWith-> responseStr: ";
        rows.push_back(row);
    }
}

}  // namespace vomo
