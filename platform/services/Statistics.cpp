/*
 * Stores configuration; startWithAppkey marks the library started only for a non-empty id, and
 * reset restores every default.
 */
#include "platform/services/Statistics.h"

namespace platform::services {

Statistics& Statistics::shared() {
    static Statistics statistics;
    return statistics;
}

void Statistics::startWithAppkey(const std::string& appId) {
    appId_ = appId;
    started_ = !appId.empty();
}

void Statistics::reset() {
    *this = Statistics();
}

}  // namespace platform::services
