#include "platform/services/UnionPayService.h"

#include "platform/foundation/MainLoop.h"

namespace platform::services {

UnionPayService& UnionPayService::shared() {
    static UnionPayService service;
    return service;
}

bool UnionPayService::startPay(const std::string& tn, const std::string& mode,
                               const ui::ViewController* presenter,
                               std::weak_ptr<UnionPayDelegate> delegate) {
    if (tn.empty() || (mode != "00" && mode != "01")) {
        return false;
    }
    starts_.push_back(Start{tn, mode, presenter});
    foundation::MainLoop::main().post([delegate = std::move(delegate), result = result_] {
        if (auto alive = delegate.lock()) {
            alive->UPPayPluginResult(result);
        }
    });
    return true;
}

void UnionPayService::reset() {
    result_ = "success";
    starts_.clear();
}

}  // namespace platform::services
