#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "platform/ui/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

/// Decoded pictures already scaled to the pixel size they are drawn at, so that a frame copies their
/// pixels instead of resampling a large download for every cell on every frame. A scaled picture is kept
/// while its image lives and the memory allows: past the budget the least recently drawn ones go first.
class ScaledPictures {
  public:
    /// Room for two 750×1334 screens of pixels, every pixel a picture's: more than the pictures of the
    /// screen shown and the next one scrolled to.
    static constexpr std::size_t kDefaultBudget = std::size_t{8} << 20;

    explicit ScaledPictures(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    /// `source`, the decoded picture of `image`, scaled to `width`×`height` pixels (made on the first ask,
    /// then kept). Null when the size is empty or the one picture would take more than half the budget
    /// (a picture filling a whole 750×1334 screen still fits the default): the caller draws `source` scaled
    /// instead. Owned here; valid until the next call.
    cairo_surface_t* scaled(const ui::ImagePtr& image, cairo_surface_t* source, int width, int height);

    /// The copy of `image`'s picture kept at `width`×`height` pixels, whichever decoding it was made from;
    /// null when none is kept. Owned here; valid until the next call.
    cairo_surface_t* find(const ui::ImagePtr& image, int width, int height);

    /// The bytes of pixels kept.
    std::size_t bytes() const { return bytes_; }
    /// The scaled pictures kept.
    std::size_t count() const { return entries_.size(); }

  private:
    using Key = std::tuple<const ui::Image*, int, int>;
    struct Entry {
        std::weak_ptr<const ui::Image> image;
        cairo_surface_t* source = nullptr;
        cairo_surface_t* surface = nullptr;
        std::size_t bytes = 0;
        std::list<Key>::iterator recent;
    };
    using Entries = std::map<Key, Entry>;

    Entries::iterator drop(Entries::iterator it);
    void forgetGone();

    std::size_t budget_;
    std::size_t bytes_ = 0;
    Entries entries_;
    /// Keys from the most recently drawn to the least.
    std::list<Key> recent_;
};

}  // namespace platform::render
