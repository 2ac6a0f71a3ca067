/*
 * Maps the keys "serviceEndTime", "serviceStartTime" and "serviceTimeText" onto ServiceTimeItem,
 * building the table once as a function-local static. timeItemBool is not read.
 */
#include "app/Checkout/ServiceTimeItem.h"

namespace vomo {

const platform::foundation::KeyValueTable<ServiceTimeItem>& ServiceTimeItem::keyValueTable() {
    using M = ServiceTimeItem;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("serviceEndTime", &M::serviceEndTime)
                                  .field("serviceStartTime", &M::serviceStartTime)
                                  .field("serviceTimeText", &M::serviceTimeText);
    return table;
}

}  // namespace vomo
