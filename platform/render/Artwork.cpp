/*
 * Loads named pictures from a folder, NAME.svg before NAME.png, and draws them with cairo. find
 * resolves each name once and keeps the result in entries_, a failed name as a null entry, so
 * later look-ups never touch the disk. Vector pictures drawn on whole device pixels are copied
 * from rasters cached per pixel size under a shared byte budget; other vector draws render the SVG
 * in place, and PNGs are scaled into the rectangle. pixels keeps one surface per scale inside the
 * entry. declaredSize reads only file headers and loads nothing.
 */
#include "platform/render/Artwork.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/net/WebImage.h"

namespace platform::render {

// Exactly one of svg and png is set by find; size is in points. The destructor frees the picture
// and every cached surface, so surfaces handed out by pixels live as long as the entry.
struct Artwork::Entry {
    RsvgHandle* svg = nullptr;
    cairo_surface_t* png = nullptr;
    ui::Size size;
    std::map<long, cairo_surface_t*> pixels;  // by scale × 100
    /// The vector picture rasterised at the pixel sizes it was drawn at.
    std::map<std::pair<int, int>, cairo_surface_t*> rasters;

    ~Entry() {
        if (svg != nullptr)
            g_object_unref(svg);
        if (png != nullptr)
            cairo_surface_destroy(png);
        for (auto& [scale, surface] : pixels)
            cairo_surface_destroy(surface);
        for (auto& [size, surface] : rasters)
            cairo_surface_destroy(surface);
    }
};

Artwork::Artwork(std::string folder) : folder_(std::move(folder)) {}

Artwork::~Artwork() = default;

// A non-empty environment setting wins, then the build-time folder, then "assets/images" relative
// to the working directory.
std::string Artwork::defaultFolder() {
    if (const char* folder = std::getenv("VOMO_ARTWORK"); folder != nullptr && *folder != '\0')
        return folder;
#ifdef VOMO_ARTWORK_FOLDER
    return VOMO_ARTWORK_FOLDER;
#else
    return "assets/images";
#endif
}

namespace {

/// The number an attribute of `tag` holds (`name="24"`, `name="24px"`), or none.
std::optional<double> artworkTagNumber(std::string_view tag, std::string_view name) {
    // E.g. width="24" and width="24px" give 24, "stroke-width" is skipped as it follows '-', and
    // width="50%" or width="0" give none. The first standalone match decides; a bad one ends the
    // search.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The name stands alone (not the end of "stroke-width"), followed by ="…".
        const char before = at == 0 ? ' ' : tag[at - 1];
        std::size_t quote = at + name.size();
        if ((before != ' ' && before != '\n' && before != '\t' && before != '\r') ||
            tag.substr(quote, 2) != "=\"")
            continue;
        const char* first = tag.data() + quote + 2;
        const char* last = tag.data() + tag.size();
        double value = 0;
        const auto read = std::from_chars(first, last, value);
        if (read.ec != std::errc() || read.ptr == last)
            return std::nullopt;
        const std::string_view unit(read.ptr, static_cast<std::size_t>(last - read.ptr));
        if (!(unit.starts_with("\"") || unit.starts_with("px\"")) || !(value > 0) || !std::isfinite(value))
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ui::Size> Artwork::declaredSize(const std::string& folder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    // Only the first 1024 bytes are read, so the svg tag must close within them.
    std::array<char, 1024> head{};
    auto readHead = [&head](const std::string& path) -> std::string_view {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return {};
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        return std::string_view(head.data(), static_cast<std::size_t>(file.gcount()));
    };
    // An SVG file with any content decides alone: without width and height on its tag the answer
    // is none and the PNG is not consulted.
    if (const std::string_view svg = readHead(base.string() + ".svg"); !svg.empty()) {
        const std::size_t open = svg.find("<svg");
        const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view tag = svg.substr(open, close - open);
        const auto width = artworkTagNumber(tag, "width");
        const auto height = artworkTagNumber(tag, "height");
        if (width && height)
            return ui::Size{*width, *height};
        return std::nullopt;
    }
    // A PNG is drawn at two pixels to the point.
    const auto png = net::WebImage::headerSize(readHead(base.string() + ".png"));
    if (!png)
        return std::nullopt;
    // E.g. a 48×30 pixel PNG declares 24×15 points.
    return ui::Size{png->width / 2.0, png->height / 2.0};
}

Artwork::Entry* Artwork::find(const std::string& name) {
    auto found = entries_.find(name);
    if (found != entries_.end())
        return found->second.get();
    // The folder is settled when the first name is looked for, so that a test can name its own first.
    if (folder_.empty())
        folder_ = defaultFolder();
    std::unique_ptr<Entry> entry;
    // A name is a file name in the folder, never a path out of it.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
        const std::filesystem::path base = std::filesystem::path(folder_) / name;
        std::error_code error;
        const std::string svgPath = base.string() + ".svg";
        const std::string pngPath = base.string() + ".png";
        // An SVG that exists but fails to load, or has no positive intrinsic size, leaves the
        // entry null; the PNG is not tried then.
        if (std::filesystem::is_regular_file(svgPath, error)) {
            GError* failure = nullptr;
            RsvgHandle* svg = rsvg_handle_new_from_file(svgPath.c_str(), &failure);
            double width = 0, height = 0;
            if (svg != nullptr && rsvg_handle_get_intrinsic_size_in_pixels(svg, &width, &height) &&
                width > 0 && height > 0) {
                entry = std::make_unique<Entry>();
                entry->svg = svg;
                entry->size = ui::Size{width, height};
            } else if (svg != nullptr) {
                g_object_unref(svg);
            }
            if (failure != nullptr)
                g_error_free(failure);
        } else if (std::filesystem::is_regular_file(pngPath, error)) {
            cairo_surface_t* png = cairo_image_surface_create_from_png(pngPath.c_str());
            if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) > 0) {
                entry = std::make_unique<Entry>();
                entry->png = png;
                // Drawn at 2×: two pixels to the point.
                entry->size = ui::Size{cairo_image_surface_get_width(png) / 2.0,
                                       cairo_image_surface_get_height(png) / 2.0};
            } else {
                cairo_surface_destroy(png);
            }
        }
    }
    // A failed load is stored too, as a null entry, so a missing name costs one file check rather
    // than one per draw. Each entry has its own allocation, so returned pointers stay valid as the
    // map grows.
    Entry* result = entry.get();
    entries_[name] = std::move(entry);
    return result;
}

std::optional<ui::Size> Artwork::sizeOf(const std::string& name) {
    if (Entry* entry = find(name))
        return entry->size;
    return std::nullopt;
}

// False only for a name with no picture; an empty rectangle returns true with nothing painted.
bool Artwork::draw(cairo_t* cr, const std::string& name, const ui::Rect& rect) {
    Entry* entry = find(name);
    if (entry == nullptr)
        return false;
    if (rect.isEmpty())
        return true;
    cairo_save(cr);
    if (entry->svg != nullptr) {
        if (!drawRaster(cr, *entry, rect)) {
            // The viewport is the rectangle: pictures that stretch say so themselves (preserveAspectRatio).
            const RsvgRectangle viewport{rect.x(), rect.y(), rect.width(), rect.height()};
            rsvg_handle_render_document(entry->svg, cr, &viewport, nullptr);
        }
    } else {
        // The clip keeps padded edges inside the rectangle, the scale maps the whole image onto
        // it, stretching when aspect ratios differ, and EXTEND_PAD repeats edge pixels so
        // filtering does not blend transparency in at the borders.
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(cr);
        cairo_translate(cr, rect.x(), rect.y());
        cairo_scale(cr, rect.width() / cairo_image_surface_get_width(entry->png),
                    rect.height() / cairo_image_surface_get_height(entry->png));
        cairo_set_source_surface(cr, entry->png, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    return true;
}

bool Artwork::drawRaster(cairo_t* cr, Entry& entry, const ui::Rect& rect) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Rotation, skew or a flip leave the pixel grid, so false makes the caller render the vector
    // picture in place.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0)
        return false;
    double x0 = rect.x(), y0 = rect.y(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Only on the pixel grid: there the picture rasterised once and copied into place gives the very
    // pixels that drawing the vector picture in place would.
    if (x0 != std::round(x0) || y0 != std::round(y0) || x1 != std::round(x1) || y1 != std::round(y1))
        return false;
    // E.g. a rect at 10,10 of 24×24 under scale 2 and no translation maps to 20,20 to 68,68: a
    // 48×48 raster of 9216 bytes. At scale 1.5 a rect at x 1 lands on 1.5 and is rendered in
    // place.
    const int width = static_cast<int>(x1 - x0);
    const int height = static_cast<int>(y1 - y0);
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // A single raster may take at most a quarter of kRasterBudget.
    if (width <= 0 || height <= 0 || bytes > kRasterBudget / 4)
        return false;
    cairo_surface_t* raster = nullptr;
    if (auto found = entry.rasters.find({width, height}); found != entry.rasters.end()) {
        raster = found->second;
    } else {
        // A simple bound: the app draws a few dozen pictures at a few sizes each; past it, start again.
        if (rasterBytes_ + bytes > kRasterBudget) {
            // Rasters of every entry are freed, this one's included; surfaces held for pixels are
            // separate and kept.
            for (auto& [name, other] : entries_) {
                if (!other)
                    continue;
                for (auto& [size, surface] : other->rasters)
                    cairo_surface_destroy(surface);
                other->rasters.clear();
            }
            rasterBytes_ = 0;
        }
        raster = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* own = cairo_create(raster);
        // The same scale as the frame's, so that only a whole number of pixels moves.
        cairo_scale(own, m.xx, m.yy);
        const RsvgRectangle viewport{0, 0, rect.width(), rect.height()};
        rsvg_handle_render_document(entry.svg, own, &viewport, nullptr);
        cairo_destroy(own);
        cairo_surface_flush(raster);
        entry.rasters[{width, height}] = raster;
        rasterBytes_ += bytes;
    }
    cairo_save(cr);
    // With the identity matrix the raster is copied at device x0,y0, one pixel to one pixel.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, raster, x0, y0);
    cairo_rectangle(cr, x0, y0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

cairo_surface_t* Artwork::pixels(const std::string& name, double scale) {
    Entry* entry = find(name);
    if (entry == nullptr || scale <= 0)
        return nullptr;
    const long key = std::lround(scale * 100);
    auto found = entry->pixels.find(key);
    if (found != entry->pixels.end())
        return found->second;
    const int width = std::max(1, static_cast<int>(std::lround(entry->size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(entry->size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, name, ui::Rect(0, 0, width, height));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    entry->pixels[key] = surface;
    return surface;
}

// Counts every miss, but logs each name only once.
void Artwork::missed(const std::string& name) {
    ++misses_;
    if (!logged_[name]) {
        logged_[name] = true;
        platform::foundation::logLine("debug: no artwork for the picture \"" + name + "\" in " + folder_ +
                                      "; drawn in code");
    }
}

}  // namespace platform::render
