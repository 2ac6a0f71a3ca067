#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

/// The app's own named pictures, one file per name in the artwork folder (assets/images/: SVG drawn at any
/// size, or PNG at 2× its point size). A file is read once, when its name is first drawn; a name without
/// a file is remembered as such.
class Artwork {
  public:
    /// `folder` empty: the one `VOMO_ARTWORK` names when the first name is looked for, else the
    /// repository's artwork folder.
    explicit Artwork(std::string folder = {});
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    static std::string defaultFolder();
    /// The size in points that the file of `name` in `folder` declares (an SVG's width and height in
    /// pixels, a PNG's pixels at 2×), read from the file's head without drawing it: cheap enough to ask
    /// at launch for every name a screen lays out by. None when there is no such file or it declares none.
    static std::optional<ui::Size> declaredSize(const std::string& folder, const std::string& name);

    /// The picture's own size in points; none when `name` has no file (or a damaged one).
    std::optional<ui::Size> sizeOf(const std::string& name);
    /// Draws `name` filling `rect` (in the context's points). False when it has no file.
    bool draw(cairo_t* cr, const std::string& name, const ui::Rect& rect);
    /// The picture at `scale` pixels per point, for stretching by caps; owned by the store, null without a
    /// file.
    cairo_surface_t* pixels(const std::string& name, double scale);

    /// Notes that `name` was drawn by the code-drawn stand-in for want of a file: counted, and logged the
    /// first time.
    void missed(const std::string& name);
    /// How many named images were drawn by the stand-in so far.
    long misses() const { return misses_; }

  private:
    struct Entry;
    Entry* find(const std::string& name);
    /// Draws the vector picture of `entry` from a copy rasterised at `rect`'s size in pixels, kept for the
    /// next frame; false where that would not give the same pixels (off the pixel grid, a rotation) or
    /// the copy would be too large: the caller draws the vector picture.
    bool drawRaster(cairo_t* cr, Entry& entry, const ui::Rect& rect);
    /// Memory for the rasterised copies, about two 750×1334 screens.
    static constexpr std::size_t kRasterBudget = std::size_t{8} << 20;
    std::size_t rasterBytes_ = 0;
    std::string folder_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
    std::map<std::string, bool> logged_;
    long misses_ = 0;
};

}  // namespace platform::render
