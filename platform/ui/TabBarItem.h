#pragma once

#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace platform::ui {

/// The entry a controller shows in its tab bar: title, images and the badge ("2" over the cart). Owned by
/// its controller.
class TabBarItem {
  public:
    std::string title;
    ImagePtr image;
    ImagePtr selectedImage;
    long tag = 0;

    /// The badge text; no value means no badge (an empty text shows an empty badge, as on the phone).
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value) { badgeValue_ = std::move(value); }

  private:
    std::optional<std::string> badgeValue_;
};

}  // namespace platform::ui
