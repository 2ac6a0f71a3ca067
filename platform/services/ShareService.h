#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class ViewController;
}

namespace platform::services {

enum class SharePlatform { WechatSession, WechatTimeline };

/// Response codes of a share.
enum ShareResponseCode : int {
    kShareResponseSuccess = 200,
    kShareResponseFailed = 510,
};

/// The preset message a channel's posts carry: its link, and where the channel shows them its title and
/// text.
struct ShareChannelData {
    std::string title;
    std::string text;
    std::string url;
};

/// The social share library. The stand-in plays WeChat for shares: a post is recorded and answered on a
/// later turn of the main loop with the scripted response code (200 unless a test says otherwise). When
/// WeChat is configured and the app's URL hand-over is installed, the answer comes back through it
/// ("<WeChat app id>://platformId=wechat/?share=N&code=C"), which the app offers to `handleOpenURL`
/// first; otherwise the completion is called directly. Each completion runs at most once. One per process.
class ShareService {
  public:
    using Completion = std::function<void(int responseCode)>;

    struct Post {
        SharePlatform platform;
        std::string content;
        std::string imageName;
        bool hasLocation;
        bool hasUrlResource;
        const ui::ViewController* presenter;
    };

    static ShareService& shared();

    void setAppKey(const std::string& key) { appKey_ = key; }
    const std::string& appKey() const { return appKey_; }
    void setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url);
    const std::string& wxAppId() const { return wxAppId_; }
    const std::string& wxAppSecret() const { return wxAppSecret_; }
    const std::string& wxDefaultUrl() const { return wxUrl_; }

    ShareChannelData wechatSessionData;
    ShareChannelData wechatTimelineData;

    /// Posts `content` with the named image to exactly one platform. More or fewer platforms fail with
    /// `kShareResponseFailed`.
    void postSNSWithTypes(const std::vector<SharePlatform>& platforms, const std::string& content,
                          const std::string& imageName, bool withLocation, bool withUrlResource,
                          const ui::ViewController* presenter, Completion completion);
    /// Returns whether the address was this library's answer to a post (then the post's completion has run).
    bool handleOpenURL(const std::string& url);

    // Stand-in controls.
    void setResponseCode(int code) { responseCode_ = code; }
    const std::vector<Post>& posts() const { return posts_; }
    /// Forgets the configuration, the posts and any answer still on its way.
    void reset();

  private:
    /// Runs and forgets the completion of post `number`; false when it is no longer waiting.
    bool answer(int number, int code);

    std::string appKey_;
    std::string wxAppId_;
    std::string wxAppSecret_;
    std::string wxUrl_;
    int responseCode_ = kShareResponseSuccess;
    std::vector<Post> posts_;
    /// Completions waiting for their answer, by post number; an answered one is removed.
    std::vector<std::pair<int, Completion>> pending_;
    int nextPost_ = 1;
};

}  // namespace platform::services
