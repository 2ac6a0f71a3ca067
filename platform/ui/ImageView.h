#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
