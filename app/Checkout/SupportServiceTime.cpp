/*
 * Maps "serviceDate" and "serviceDateText" onto SupportServiceTime, building the key table once on
 * first use as a function-local static.
 */
#include "app/Checkout/SupportServiceTime.h"

namespace vomo {

const platform::foundation::KeyValueTable<SupportServiceTime>& SupportServiceTime::keyValueTable() {
    using M = SupportServiceTime;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("serviceDate", &M::serviceDate)
                                  .field("serviceDateText", &M::serviceDateText);
    return table;
}

}  // namespace vomo
