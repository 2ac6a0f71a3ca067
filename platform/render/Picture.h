#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::render {

/// One pixel's colour, each component 0 to 255, not premultiplied.
struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const Rgba&) const = default;
};

/// A drawn screen: pixels at the screen's scale (750×1334 for a 375×667 screen at 2×), row by row from
/// the top-left. Plain data, so that tests, the driver's pictures and the window share it without
/// knowing how it was drawn.
class Picture {
  public:
    Picture() = default;
    /// `pixels`: width × height words of premultiplied ARGB (alpha in the top byte).
    Picture(int width, int height, double scale, std::vector<std::uint32_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixels per point.
    double scale() const { return scale_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    /// Makes the picture `width`×`height` at `scale` for drawing into, keeping its memory when the size
    /// stays (the renderer draws every frame into the one picture it keeps); the pixels are left as they
    /// were, or transparent where the picture grew.
    void reshape(int width, int height, double scale);
    /// The pixels, for drawing into.
    std::uint32_t* mutablePixels() { return pixels_.data(); }

    /// The pixel at (`x`, `y`); transparent outside the picture.
    Rgba pixel(int x, int y) const;
    /// The pixel that covers the point (`x`, `y`) of the screen, in points.
    Rgba pixelAtPoint(double x, double y) const;

    /// The picture as a PNG file's bytes.
    std::string pngBytes() const;
    /// Writes the picture as a PNG file; the reason when it could not.
    std::optional<std::string> writePng(const std::string& path) const;

    bool operator==(const Picture& other) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::render
