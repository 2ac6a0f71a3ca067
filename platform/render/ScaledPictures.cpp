/*
 * A size-bounded cache of scaled copies of decoded pictures, keyed by the image's address and the
 * target pixel size. Each entry holds a weak reference to its image, the source surface it was
 * made from, the scaled surface, its byte count, and its position in `recent_`, whose front is the
 * most recently used. find and scaled move a hit to the front, and scaled makes a missing copy
 * after evicting first the entries of dead images and then the least recent ones. drop is the one
 * way entries leave, keeping `bytes_`, `recent_` and `entries_` in step.
 */
#include "platform/render/ScaledPictures.h"

#include <cairo.h>

namespace platform::render {

ScaledPictures::~ScaledPictures() {
    // Every kept scaled surface is owned here and released with the cache.
    for (auto& [key, entry] : entries_)
        cairo_surface_destroy(entry.surface);
}

// Releases the surface, takes its bytes off the total, and unlinks the key from the recency list.
// It returns the next map iterator so that loops can keep erasing.
ScaledPictures::Entries::iterator ScaledPictures::drop(Entries::iterator it) {
    cairo_surface_destroy(it->second.surface);
    bytes_ -= it->second.bytes;
    recent_.erase(it->second.recent);
    return entries_.erase(it);
}

void ScaledPictures::forgetGone() {
    // Drops the entries whose image has been freed; their addresses may be reused by other images.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.image.expired() ? drop(it) : std::next(it);
}

cairo_surface_t* ScaledPictures::find(const ui::ImagePtr& image, int width, int height) {
    if (!image)
        return nullptr;
    // The key holds only the raw address; the weak pointer checked next tells whether it is still
    // the same image.
    auto found = entries_.find(Key{image.get(), width, height});
    if (found == entries_.end())
        return nullptr;
    if (found->second.image.expired()) {
        drop(found);  // the address holds another image now
        return nullptr;
    }
    // splice moves the node to the front without invalidating the iterator stored in the entry.
    recent_.splice(recent_.begin(), recent_, found->second.recent);
    return found->second.surface;
}

cairo_surface_t* ScaledPictures::scaled(const ui::ImagePtr& image, cairo_surface_t* source, int width,
                                        int height) {
    if (!image || source == nullptr || width <= 0 || height <= 0)
        return nullptr;
    const Key key{image.get(), width, height};
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        // The same address may now hold another image, or the image another decoding.
        if (!found->second.image.expired() && found->second.source == source) {
            recent_.splice(recent_.begin(), recent_, found->second.recent);
            return found->second.surface;
        }
        // A stale entry is dropped before the new one is made, so the key is free again.
        drop(found);
    }
    const cairo_format_t format = cairo_image_surface_get_format(source);
    // The size follows Cairo's stride: ARGB32 at 100×50 has a stride of 400, giving 20000 bytes.
    const std::size_t bytes = static_cast<std::size_t>(cairo_format_stride_for_width(format, width)) *
                              static_cast<std::size_t>(height);
    // Refused when one picture would take more than half the budget. Under the default 8 MiB,
    // 750×1334×4 = 4002000 bytes still fits under 4194304.
    if (bytes > budget_ / 2)
        return nullptr;
    forgetGone();
    // Evicts from the least recent end until the new bytes fit, or until nothing is left to evict.
    while (bytes_ + bytes > budget_ && !recent_.empty())
        drop(entries_.find(recent_.back()));

    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    // When the surface cannot be made, nothing is cached and the caller draws the source scaled
    // itself.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The same resampling a frame did when it scaled the picture itself.
    cairo_t* cr = cairo_create(surface);
    // Scales the source onto the target: 1000×500 onto 200×100 gives factors 0.2 and 0.2.
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(source),
                static_cast<double>(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels, so the borders do not blend toward transparent when sampled.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // SOURCE copies the resampled pixels, alpha included, instead of blending them over what is
    // there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushed so that Cairo's drawing is complete before the surface is read as a source.
    cairo_surface_flush(surface);

    // The new key goes to the front as the most recent, and its list iterator is stored in the
    // entry for later splices and drops.
    recent_.push_front(key);
    entries_[key] = Entry{image, source, surface, bytes, recent_.begin()};
    bytes_ += bytes;
    return surface;
}

}  // namespace platform::render
