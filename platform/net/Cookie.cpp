/*
 * Two cookies count as one when name and path match exactly and domain matches ignoring ASCII
 * case; value, expiry and flags don't count.
 */
#include "platform/net/Cookie.h"

#include "platform/foundation/Text.h"

namespace platform::net {

bool Cookie::sameIdentity(const Cookie& other) const {
    return name == other.name && path == other.path &&
           foundation::equalsIgnoringAsciiCase(domain, other.domain);
}

}  // namespace platform::net
