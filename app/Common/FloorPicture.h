#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class ImageView;
}

namespace vomo {

/// How the floor cells show a picture from the web: the named placeholder at once, the picture when the
/// image cache has it, fading in over half a second when it was downloaded just now (a cached one shows
/// at once), and a log line naming the cell kind when it fails.
class FloorPicture {
  public:
    FloorPicture() = delete;

    /// The placeholder name may be empty (no placeholder).
    static void load(const std::shared_ptr<platform::ui::ImageView>& view,
                     const std::optional<std::string>& url, const std::string& placeholder);
};

}  // namespace vomo
