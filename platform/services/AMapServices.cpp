/*
 * Holds the one process-wide instance, which is created on first use.
 */
#include "platform/services/AMapServices.h"

namespace platform::services {

AMapServices& AMapServices::sharedServices() {
    static AMapServices services;
    return services;
}

}  // namespace platform::services
