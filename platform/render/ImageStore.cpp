/*
 * Decodes PNG, JPEG and raw RGBA bytes into Cairo surfaces and caches them per Image address. Each
 * entry remembers the picture's size and whether its bytes decoded at all. Its surface is held
 * only within a byte budget, with the least recently used going first, and recent_ lists exactly
 * the entries holding a surface. pictureSize can fill an entry from the header alone, and
 * surfaceOf later decodes into that same entry. Entries whose Image has died are dropped before a
 * new one is added, because a new Image may reuse the address.
 */
#include "platform/render/ImageStore.h"

#include <cairo.h>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/net/WebImage.h"

namespace platform::render {

namespace {

struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // at never exceeds the size, so the subtraction cannot wrap. A short read fails whole: with
    // 100 bytes, at = 96 and length 8, 4 < 8 gives a read error.
    if (reader->bytes->size() - reader->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* decodePng(const std::string& bytes) {
    PngReader reader{&bytes};
    // On failure Cairo hands back an error surface rather than null, hence the status test and the
    // destroy.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// manager comes first, so the err pointer that libjpeg passes around, which points at it, is also
// the address of the whole JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// error_exit must not return to libjpeg; the jump resumes decodeJpeg at its setjmp.
void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

/// Only plain C objects live across the jump: the surface and the decoder are released on both paths.
cairo_surface_t* decodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.emit_message = jpegQuiet;
    // Declared volatile because it is set after setjmp and read after the jump, where a plain
    // local would be indeterminate.
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        if (surface != nullptr)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    // Rejects an empty or oversized picture, or one not decoded to three channels, before any
    // surface exists; surface is still null, so only the decoder is freed.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The row buffer comes from libjpeg's image pool, so it is freed with the decoder on either
    // path.
    unsigned char* row = static_cast<unsigned char*>((*info.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, static_cast<std::size_t>(width) * 3));
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            // One native-endian word per pixel, with the unused top byte set: RGB 255, 128, 0
            // becomes 0xFFFF8000.
            out[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
                     (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The flush before and this mark after bracket the direct pixel writes, as Cairo requires for
    // an image surface's data.
    cairo_surface_mark_dirty(surface);
    return surface;
}

/// The bytes of an image made from RGBA pixels (a QR code's picture), when they are exactly that many
/// pixels for the image's size; Cairo keeps its pixels premultiplied.
cairo_surface_t* surfaceFromRgba(const std::string& bytes, ui::Size size) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // The size must be whole pixels and the bytes exactly four per pixel: a 2×3 size needs 24
    // bytes, and 2.5×3 is refused.
    if (width <= 0 || height <= 0 || static_cast<double>(width) != size.width ||
        static_cast<double>(height) != size.height ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = in + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                              4;
            const std::uint32_t alpha = p[3];
            // Rounds to the nearest value: channel 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100.
            auto premultiplied = [alpha](unsigned char channel) { return (channel * alpha + 127) / 255; };
            out[x] = (alpha << 24) | (premultiplied(p[0]) << 16) | (premultiplied(p[1]) << 8) |
                     premultiplied(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// Checks the PNG signature or the JPEG start marker here, then leaves the measuring to WebImage; a
// zero or negative size counts as none.
std::optional<ui::Size> ImageStore::headerSize(const std::string& bytes) {
    // Only the kinds `decode` reads; the image cache reads the same headers when it stores a download.
    const bool png = bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    const bool jpeg = bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xD8 &&
                      static_cast<unsigned char>(bytes[2]) == 0xFF;
    if (!png && !jpeg)
        return std::nullopt;
    const auto size = net::WebImage::headerSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0)
        return std::nullopt;
    return ui::Size{static_cast<double>(size->width), static_cast<double>(size->height)};
}

ImageStore::~ImageStore() {
    for (auto& [key, entry] : entries_) {
        if (entry.surface != nullptr)
            cairo_surface_destroy(entry.surface);
    }
}

cairo_surface_t* ImageStore::decode(const std::string& bytes) {
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return decodePng(bytes);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return decodeJpeg(bytes);
    return nullptr;
}

// Only the surface goes; the entry keeps its size and picture flag, so pictureSize still answers
// without decoding. recent_ holds an entry exactly while it has a surface, so its iterator is
// erased here.
void ImageStore::release(Entry& entry) {
    if (entry.surface == nullptr)
        return;
    cairo_surface_destroy(entry.surface);
    entry.surface = nullptr;
    bytes_ -= entry.bytes;
    entry.bytes = 0;
    recent_.erase(entry.recent);
}

// Keys are raw addresses, so an entry whose Image has died must go before a new Image at that
// address is stored; release first takes it out of recent_.
void ImageStore::forgetGone() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.image.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ImageStore::keep(const ui::Image* key, Entry& entry, cairo_surface_t* surface) {
    entry.surface = surface;
    // The cost is stride times height. A 480×480 ARGB picture has a 1920-byte stride and costs
    // 921,600 bytes, so the 4 MiB default holds four, and a fifth pushes the oldest out.
    entry.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                  static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    bytes_ += entry.bytes;
    recent_.push_front(key);
    entry.recent = recent_.begin();
    // The picture just decoded stays, whatever its size: the caller draws from it now.
    while (bytes_ > budget_ && recent_.size() > 1)
        release(entries_.at(recent_.back()));
}

cairo_surface_t* ImageStore::surfaceOf(const ui::ImagePtr& image) {
    if (!image || image->data().empty())
        return nullptr;
    auto found = entries_.find(image.get());
    // An expired entry here belongs to a gone Image. forgetGone erases it, which emplace needs
    // because it never overwrites an existing key.
    if (found == entries_.end() || found->second.image.expired()) {
        // A new image may sit where a gone one was: drop the gone ones first.
        forgetGone();
        Entry fresh;
        fresh.image = image;
        found = entries_.emplace(image.get(), std::move(fresh)).first;
    } else if (!found->second.picture) {
        // Bytes that do not decode are remembered too, so that they are not tried again every frame.
        return nullptr;
    } else if (found->second.surface != nullptr) {
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return found->second.surface;
    }
    // Reached for a new entry, and for one known to be a picture whose surface was never made or
    // was let go.
    cairo_surface_t* surface = decode(image->data());
    if (surface == nullptr)
        surface = surfaceFromRgba(image->data(), image->size());
    Entry& entry = found->second;
    // A failure is stored as picture = false, and the branch above then returns null without
    // decoding again.
    entry.picture = surface != nullptr;
    if (surface == nullptr)
        return nullptr;
    entry.size = ui::Size{static_cast<double>(cairo_image_surface_get_width(surface)),
                          static_cast<double>(cairo_image_surface_get_height(surface))};
    keep(image.get(), entry, surface);
    return surface;
}

// Reads without touching the recency order, so asking does not keep a picture any longer.
bool ImageStore::keepsDecoded(const ui::ImagePtr& image) const {
    const auto found = image ? entries_.find(image.get()) : entries_.end();
    return found != entries_.end() && !found->second.image.expired() && found->second.surface != nullptr;
}

std::optional<ui::Size> ImageStore::pictureSize(const ui::ImagePtr& image) {
    if (!image || image->data().empty())
        return std::nullopt;
    auto found = entries_.find(image.get());
    if (found == entries_.end() || found->second.image.expired()) {
        // Measured from its header where it has one: a view far off screen asks too, and decoding a
        // picture only to learn its size cost a whole decoding (and its memory) per picture of a list.
        if (const auto size = headerSize(image->data())) {
            forgetGone();
            Entry fresh;
            fresh.image = image;
            fresh.picture = true;
            fresh.size = *size;
            // The entry is marked as a picture with no surface. A later surfaceOf decodes it and
            // clears the mark if the bytes past the header are damaged.
            entries_.insert_or_assign(image.get(), std::move(fresh));
            return size;
        }
        // Bytes without a PNG or JPEG header are decoded at once, which stores their entry.
        if (surfaceOf(image) == nullptr)
            return std::nullopt;
        // Looked up again, since found was either end or an entry that forgetGone has since
        // erased.
        found = entries_.find(image.get());
    }
    if (!found->second.picture)
        return std::nullopt;
    return found->second.size;
}

}  // namespace platform::render
