#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// Shows one image. `imageAddress` records the web address the image cache was asked to load into this
/// view (the cache sets `image` when the bytes arrive), so tests and the dump can tell what it shows.
class ImageView : public View {
  public:
    static std::shared_ptr<ImageView> create(const Rect& frame = {});
    static std::shared_ptr<ImageView> create(ImagePtr image);
    explicit ImageView(const Rect& frame = {});
    /// Drops the load still under way: a picture nobody shows is not downloaded for nothing.
    ~ImageView() override;

    const ImagePtr& image() const { return image_; }
    virtual void setImage(ImagePtr image) { image_ = std::move(image); }
    ImagePtr highlightedImage;
    bool highlighted = false;
    std::string imageAddress;

    /// Shows `placeholder` now and the picture at `url` once the process's image cache has it (at once when
    /// it is in memory); `imageAddress` becomes `url`. A picture that fails to load leaves the placeholder.
    /// A later call drops the load still under way, so a reused cell never shows the picture of the row it
    /// showed before; a view that has gone gets nothing. The view must be held by a shared pointer.
    void setImageWithURL(const std::string& url, ImagePtr placeholder = nullptr);
    /// Whether a load ended with a picture, the error that kept it from loading, and whether the picture
    /// came from a cache (memory or disk) rather than the network.
    using ImageLoaded =
        std::function<void(bool loaded, const std::optional<foundation::Error>& error, bool fromCache)>;
    /// As above, then `completed` runs once when the load ends (not when a later call or the view's end
    /// dropped it), after the picture has been set.
    void setImageWithURL(const std::string& url, ImagePtr placeholder, ImageLoaded completed);

    /// The image's size when there is one, else the present size.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "ImageView"; }
    std::string describe() const override;

  private:
    void cancelImageLoad();

    ImagePtr image_;
    /// The image cache's load under way for this view; 0 when none.
    std::uint64_t loadId_ = 0;
};

}  // namespace platform::ui
