#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Error.h"

namespace platform::ui {
class ImageView;
}

namespace vomo {

/// How goods and shop pictures load everywhere: the placeholder "缓冲图片3" while loading, and a picture
/// that had to be downloaded (not one the image cache already held) fades in over 0.5 seconds.
class GoodsPicture {
  public:
    GoodsPicture() = delete;

    static constexpr const char* kPlaceholder = "缓冲图片3";
    static constexpr double kFadeInSeconds = 0.5;

    /// Loads `url` (a complete address) into `view`, which must be held by a shared pointer. `failed` hears
    /// why a picture could not be loaded (the placeholder stays).
    static void load(platform::ui::ImageView& view, const std::string& url,
                     std::function<void(const platform::foundation::Error&)> failed = {});
};

}  // namespace vomo
