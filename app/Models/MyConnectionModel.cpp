/*
 * Reads, archives and restores the five paging values of a paging block. All three paths use the
 * same five key names, so a value written by encodeWithCoder comes back in the same field through
 * initWithCoder. A key added to one path must be added to the other two.
 */
#include "app/Models/MyConnectionModel.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Values.h"

namespace vomo {

MyConnectionModel MyConnectionModel::initWithAttributes(const nlohmann::json& attributes) {
    using platform::foundation::stringForKey;
    MyConnectionModel model;
    model.hasNext = stringForKey(attributes, "hasNext");
    model.hasPrevious = stringForKey(attributes, "hasPrevious");
    model.page = stringForKey(attributes, "page");
    model.pageNo = stringForKey(attributes, "pageNo");
    model.pageSize = stringForKey(attributes, "pageSize");
    return model;
}

void MyConnectionModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    coder.encodeString(hasNext, "hasNext");
    coder.encodeString(hasPrevious, "hasPrevious");
    coder.encodeString(page, "page");
    coder.encodeString(pageNo, "pageNo");
    coder.encodeString(pageSize, "pageSize");
}

// Assigns every field from the archive, so a restored model keeps none of its earlier values.
void MyConnectionModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    hasNext = coder.decodeString("hasNext");
    hasPrevious = coder.decodeString("hasPrevious");
    page = coder.decodeString("page");
    pageNo = coder.decodeString("pageNo");
    pageSize = coder.decodeString("pageSize");
}

}  // namespace vomo
