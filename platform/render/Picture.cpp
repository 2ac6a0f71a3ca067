/*
 * Stores a drawn frame as premultiplied ARGB words and reads it back. pixel unpremultiplies a word
 * into Rgba, and pixelAtPoint maps points to pixels through the scale before calling it. pngBytes
 * copies the rows into a Cairo image surface to encode a PNG, and writePng saves those bytes.
 * reshape sizes the storage that the renderer then draws into through mutablePixels.
 */
#include "platform/render/Picture.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace platform::render {

namespace {

// Cairo's PNG writer calls this for each chunk; the chunk is appended to the std::string passed as
// `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Picture::Picture(int width, int height, double scale, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), scale_(scale), pixels_(std::move(pixels)) {}

void Picture::reshape(int width, int height, double scale) {
    // Negative sizes become 0, so the size product below stays non-negative and isEmpty reports
    // the picture as empty.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    scale_ = scale;
    // resize keeps the existing words and zero-fills any new ones; at the same size the memory is
    // left as it is.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

Rgba Picture::pixel(int x, int y) const {
    // Out of range yields the default Rgba, all zeros: transparent.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const std::uint32_t p =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const unsigned a = p >> 24;
    auto unpremultiply = [a](unsigned c) {
        // Undoes premultiplication with rounding. For a=128 and c=64: (16320+64)/128 = 128. min
        // caps components that exceed alpha, and a=0 gives 0.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
    };
    return Rgba{unpremultiply((p >> 16) & 0xFF), unpremultiply((p >> 8) & 0xFF), unpremultiply(p & 0xFF),
                static_cast<std::uint8_t>(a)};
}

Rgba Picture::pixelAtPoint(double x, double y) const {
    // floor, not truncation, so a point just left of the picture stays outside: -0.2 at scale 2 is
    // pixel -1, which reads transparent, not pixel 0. A point at 1.3 falls in pixel 2.
    return pixel(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
}

std::string Picture::pngBytes() const {
    std::string out;
    if (isEmpty())
        return out;
    // Cairo may want a row stride wider than width × 4, so each row is copied into a buffer laid
    // out with Cairo's stride.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
    std::vector<unsigned char> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                    static_cast<std::size_t>(width_) * 4);
    }
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_ARGB32, width_, height_, stride);
    cairo_surface_write_to_png_stream(surface, appendBytes, &out);
    cairo_surface_destroy(surface);
    return out;
}

std::optional<std::string> Picture::writePng(const std::string& path) const {
    if (isEmpty())
        return "nothing to write: the picture is empty";
    const std::string bytes = pngBytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot write " + path + ": " + std::strerror(errno);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close flushes the buffered bytes, so the stream is checked again afterwards to catch
    // failures in that final write.
    file.close();
    if (!file)
        return "cannot write " + path + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace platform::render
