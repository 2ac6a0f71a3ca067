#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>

#include "platform/render/Artwork.h"
#include "platform/render/ScaledPictures.h"
#include "platform/ui/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

/// Decoded pictures of downloaded images (PNG and JPEG) and the app's own artwork for named images. A
/// frame draws most pictures from their copies scaled to where they are drawn (`scaled`), so a decoded
/// picture is needed only to make such a copy: the decoded ones are kept while the memory allows, the least
/// recently used going first past the budget, and decoded again when needed again. What each image's
/// picture measures is kept while the image lives.
class ImageStore {
  public:
    /// Room for four decoded pictures of 480×480. A decoded picture is only the source of its scaled copies,
    /// which are made one after the other as a frame draws, so a few are enough; more only spares decoding
    /// a picture again when it is drawn at a new size.
    static constexpr std::size_t kDefaultDecodedBudget = std::size_t{4} << 20;

    explicit ImageStore(std::size_t decodedBudget = kDefaultDecodedBudget,
                        std::size_t scaledBudget = ScaledPictures::kDefaultBudget)
        : budget_(decodedBudget), scaled_(scaledBudget) {}
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    /// The picture of `image`'s bytes (PNG, JPEG, or RGBA pixels exactly filling its size); null for a
    /// named image or other bytes. Owned by the store; valid until the next call.
    cairo_surface_t* surfaceOf(const ui::ImagePtr& image);
    /// The size in pixels of `image`'s picture, read from its header, or by decoding it on the first ask
    /// when it has none (RGBA pixels); nothing when its bytes are no picture (or were found damaged).
    std::optional<ui::Size> pictureSize(const ui::ImagePtr& image);

    /// Decodes PNG or JPEG bytes; null when they are neither or are damaged. The caller owns the result.
    static cairo_surface_t* decode(const std::string& bytes);
    /// The size PNG or JPEG bytes give in their header, without decoding them; nothing for other bytes.
    /// Bytes damaged past the header still fail to decode when drawn.
    static std::optional<ui::Size> headerSize(const std::string& bytes);

    /// Whether `image`'s picture is kept decoded now.
    bool keepsDecoded(const ui::ImagePtr& image) const;
    /// The bytes of the decoded pictures kept.
    std::size_t decodedBytes() const { return bytes_; }

    /// The app's named pictures.
    Artwork& artwork() { return artwork_; }

    /// The decoded pictures scaled to the sizes they are drawn at.
    ScaledPictures& scaled() { return scaled_; }

  private:
    struct Entry {
        std::weak_ptr<const ui::Image> image;
        bool picture = false;
        ui::Size size;
        /// Null while not kept decoded.
        cairo_surface_t* surface = nullptr;
        std::size_t bytes = 0;
        std::list<const ui::Image*>::iterator recent;
    };
    using Entries = std::map<const ui::Image*, Entry>;
    void forgetGone();
    /// Lets the decoded picture of `entry` go.
    void release(Entry& entry);
    /// Keeps `surface` as `entry`'s decoded picture, letting the least recently used others go past the
    /// budget.
    void keep(const ui::Image* key, Entry& entry, cairo_surface_t* surface);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    Entries entries_;
    /// Images whose pictures are kept decoded, from the most recently used to the least.
    std::list<const ui::Image*> recent_;
    Artwork artwork_;
    ScaledPictures scaled_;
};

}  // namespace platform::render
