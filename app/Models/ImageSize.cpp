/*
 * Builds image records of a requested size; no pixels are ever produced.
 */
#include "app/Models/ImageSize.h"

#include "platform/foundation/Log.h"
#include "platform/ui/View.h"

namespace vomo {

platform::ui::ImagePtr ImageSize::imageByScalingToSize(const platform::ui::ImagePtr& image,
                                                       platform::ui::Size size) {
    // Written as !(x > 0) so a NaN width or height is refused along with zero and negatives.
    if (!image || !(size.width > 0) || !(size.height > 0)) {
        platform::foundation::logLine("could not scale image");
        return nullptr;
    }
    return std::make_shared<const platform::ui::Image>(image->name(), image->sharedData(), size);
}

platform::ui::ImagePtr ImageSize::imageWithCaputureView(const platform::ui::View& view) {
    const platform::ui::Size size = view.bounds().size;
    if (!(size.width > 0) || !(size.height > 0)) {
        return nullptr;
    }
    // The captured image carries an empty name and empty data; only its size comes from the view.
    return std::make_shared<const platform::ui::Image>("", "", size);
}

}  // namespace vomo
