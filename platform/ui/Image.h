#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace platform::net {
struct WebImage;
}

namespace platform::ui {

/// An image as the headless platform knows it: the name it was loaded by (for named images) or the bytes
/// it was made from (downloaded images), and its size in points. Images are shared and never change, so
/// views hold them as `ImagePtr`; a null pointer is "no image".
class Image {
  public:
    /// A named image of the app's image set. The name is kept; the size is the one registered with
    /// `registerNamedImage`, else the one the lookup set by `setNamedSizeLookup` finds, else zero.
    static std::shared_ptr<const Image> imageNamed(const std::string& name);
    /// Where `imageNamed` learns the size of a name nobody registered (the app's artwork, as a phone reads
    /// it from its image set); asked once per name. Empty: such names have size zero.
    using NamedSizeLookup = std::function<std::optional<Size>(const std::string& name)>;
    static void setNamedSizeLookup(NamedSizeLookup lookup);
    /// An image made from downloaded bytes; `size` is what the decoder reported (zero when unknown).
    static std::shared_ptr<const Image> imageWithData(std::string bytes, Size size = {});
    /// The one image of a downloaded picture, at its pixel size: every view that shows the picture while
    /// the image lives gets the same image, which reads the picture's bytes where they lie (they are not
    /// copied, and the renderer, which keeps decoded pictures by image, decodes them once). Null for null.
    static std::shared_ptr<const Image> imageWithWebImage(
        const std::shared_ptr<const net::WebImage>& picture);
    /// Makes later `imageNamed(name)` calls report `size`.
    static void registerNamedImage(const std::string& name, Size size);

    Image(std::string name, std::string bytes, Size size);
    /// An image over bytes another owner keeps (null: none).
    Image(std::string name, std::shared_ptr<const std::string> bytes, Size size);

    /// A copy that stretches between `capInsets` (the caps keep their size).
    std::shared_ptr<const Image> resizableImageWithCapInsets(EdgeInsets capInsets) const;
    /// The caps of a resizable image; zero for a plain one.
    const EdgeInsets& capInsets() const { return capInsets_; }

    const std::string& name() const { return name_; }
    const std::string& data() const;
    /// The bytes, to make another image over them without a copy.
    const std::shared_ptr<const std::string>& sharedData() const { return data_; }
    Size size() const { return size_; }
    /// The name, or "<data N bytes>" for an image made from bytes.
    std::string describe() const;

  private:
    std::string name_;
    std::shared_ptr<const std::string> data_;
    Size size_;
    EdgeInsets capInsets_;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace platform::ui
