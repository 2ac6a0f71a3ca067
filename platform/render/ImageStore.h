#pragma once

#include <map>
#include <memory>

#include "platform/render/Artwork.h"
#include "platform/render/ScaledPictures.h"
#include "platform/ui/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

/// Decoded pictures of downloaded images (PNG and JPEG), kept while their image lives so that a frame
/// decodes each picture once, and the app's own artwork for named images.
class ImageStore {
  public:
    ImageStore() = default;
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    /// The picture of `image`'s bytes (PNG, JPEG, or RGBA pixels exactly filling its size); null for a
    /// named image or other bytes. Owned by the store.
    cairo_surface_t* surfaceOf(const ui::ImagePtr& image);

    /// Decodes PNG or JPEG bytes; null when they are neither or are damaged. The caller owns the result.
    static cairo_surface_t* decode(const std::string& bytes);

    /// The app's named pictures.
    Artwork& artwork() { return artwork_; }

    /// The decoded pictures scaled to the sizes they are drawn at.
    ScaledPictures& scaled() { return scaled_; }

  private:
    struct Entry {
        std::weak_ptr<const ui::Image> image;
        cairo_surface_t* surface = nullptr;
    };
    void forgetGone();
    std::map<const ui::Image*, Entry> entries_;
    Artwork artwork_;
    ScaledPictures scaled_;
};

}  // namespace platform::render
