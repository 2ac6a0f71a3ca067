/*
 * Archives a search-history entry under two fixed keys. initWithCoder reads back exactly the keys
 * encodeWithCoder writes, so renaming either key makes earlier archives read as empty.
 */
#include "app/Mall/QKB2CGoodsSearchHistoryModel.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {

void QKB2CGoodsSearchHistoryModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    coder.encodeString(goodsName, "GoodsName");
    coder.encodeString(userID, "UserID");
}

void QKB2CGoodsSearchHistoryModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    goodsName = coder.decodeString("GoodsName");
    userID = coder.decodeString("UserID");
}

}  // namespace vomo
