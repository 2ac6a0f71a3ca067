#pragma once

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

    /// The image's size when there is one, else the present size.
    Size sizeThatFits(Size size) const override;
    std::string className() const override { return "ImageView"; }
    std::string describe() const override;

  private:
    ImagePtr image_;
};

}  // namespace platform::ui
