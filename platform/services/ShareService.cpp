/*
 * Records share posts and keeps each completion under its post number. A completion is answered
 * either by handing an app URL to AppUrlHandOver, which handleOpenURL turns back into a call to
 * answer, or by posting to the main loop. answer removes a completion before running it, so a
 * second answer for the same number finds nothing and returns false.
 */
#include "platform/services/ShareService.h"

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Values.h"
#include "platform/services/AppUrl.h"
#include "platform/services/AppUrlHandOver.h"

namespace platform::services {

ShareService& ShareService::shared() {
    static ShareService service;
    return service;
}

void ShareService::setWXAppId(const std::string& appId, const std::string& appSecret,
                              const std::string& url) {
    wxAppId_ = appId;
    wxAppSecret_ = appSecret;
    wxUrl_ = url;
}

void ShareService::postSNSWithTypes(const std::vector<SharePlatform>& platforms, const std::string& content,
                                    const std::string& imageName, bool withLocation, bool withUrlResource,
                                    const ui::ViewController* presenter, Completion completion) {
    int code = responseCode_;
    // A request with zero or several platforms is not recorded in posts_, but it still gets a
    // number and a completion, answered with kShareResponseFailed.
    if (platforms.size() == 1) {
        posts_.push_back(Post{platforms[0], content, imageName, withLocation, withUrlResource, presenter});
    } else {
        code = kShareResponseFailed;
    }
    int number = nextPost_++;
    pending_.emplace_back(number, std::move(completion));
    bool throughWechat = platforms.size() == 1;
    // Only single-platform posts go out as a URL; failed ones are always answered through the main
    // loop.
    if (throughWechat && !wxAppId_.empty() && AppUrlHandOver::shared().hasHandler()) {
        AppUrl url{wxAppId_,
                   "platformId=wechat",
                   "/",
                   {{"share", std::to_string(number)}, {"code", std::to_string(code)}}};
        AppUrlHandOver::shared().openLater(url.toString());
        return;
    }
    // If reset runs first, the number is no longer pending and this answer does nothing.
    foundation::MainLoop::main().post([this, number, code] { answer(number, code); });
}

bool ShareService::answer(int number, int code) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->first == number) {
            // The completion is moved out and erased before it runs, so a completion that posts
            // again or calls answer cannot disturb this loop's iterator.
            auto done = std::move(it->second);
            pending_.erase(it);
            if (done) {
                done(code);
            }
            return true;
        }
    }
    return false;
}

bool ShareService::handleOpenURL(const std::string& text) {
    auto url = AppUrl::parse(text);
    if (!url || wxAppId_.empty() || url->scheme != wxAppId_ || url->host != "platformId=wechat") {
        return false;
    }
    auto share = url->value("share");
    auto code = url->value("code");
    if (!share || !code) {
        return false;
    }
    return answer(static_cast<int>(foundation::integerValue(*share)),
                  static_cast<int>(foundation::integerValue(*code)));
}

void ShareService::reset() {
    appKey_.clear();
    wxAppId_.clear();
    wxAppSecret_.clear();
    wxUrl_.clear();
    wechatSessionData = {};
    wechatTimelineData = {};
    responseCode_ = kShareResponseSuccess;
    posts_.clear();
    pending_.clear();
}

}  // namespace platform::services
