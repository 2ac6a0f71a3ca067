// Feeds arbitrary bytes to the readers of outside input in the platform services: web pages, addresses
// handed over by outside apps, and the places file of the map stand-in. Nothing may crash, leak or hang;
// query values must survive being written into an address and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/services/AlipayService.h"
#include "platform/services/AppUrl.h"
#include "platform/services/MapScript.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/HtmlPage.h"

namespace ps = platform::services;

namespace {

struct Ignore : ps::WechatApiDelegate {
    void onResp(const ps::WechatResp&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::foundation::setLogOutput(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto page = platform::ui::HtmlPage::parse(text);
    (void)page;

    if (auto url = ps::AppUrl::parse(text)) {
        ps::AppUrl rebuilt{"vomoapp", "safepay", "/", url->query};
        auto back = ps::AppUrl::parse(rebuilt.toString());
        if (!back || back->query != url->query) {
            std::abort();
        }
    }
    ps::AlipayService::defaultService().processOrderWithPaymentResult(text, [](const nlohmann::json&) {});
    ps::WechatApi::shared().registerApp("wx0123456789abcdef", "fuzz");
    Ignore ignore;
    ps::WechatApi::shared().handleOpenURL(text, &ignore);

    auto& script = ps::MapScript::shared();
    script.reset();
    if (!script.loadPlacesJson(text)) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || script.places().size() != doc["places"].size()) {
            std::abort();
        }
        script.reverseGeoCode({31.23, 121.47});
        script.searchInCity("上海", "广场", 0, 50);
    }
    return 0;
}
