#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {
class View;
}

namespace vomo {

/// Image helpers no screen calls. The headless platform draws nothing, so a drawn image keeps
/// the source's name and bytes and takes the size it was drawn at.
class ImageSize {
  public:
    ImageSize() = delete;

    /// `image` drawn into a new image of `size`, scaled to fit with its aspect ratio kept and centred; nil,
    /// with the log line "could not scale image", when there is no image or `size` is empty.
    static platform::ui::ImagePtr imageByScalingToSize(const platform::ui::ImagePtr& image,
                                                       platform::ui::Size size);
    /// An image of the view's bounds; nil when they are empty.
    static platform::ui::ImagePtr imageWithCaputureView(const platform::ui::View& view);
};

}  // namespace vomo
