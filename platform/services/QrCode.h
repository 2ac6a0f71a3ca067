#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::services {

/// A QR code made with libqrencode from the UTF-8 bytes of a text, in pure 8-bit mode with error
/// correction level L and the smallest version that fits, and its picture: a square bitmap with a quiet
/// margin of 3 modules on each side, black modules on a transparent background.
class QrCode {
  public:
    /// Null for an empty text or one too long for any version.
    static std::optional<QrCode> encode(std::string_view text);

    /// Modules per row (21 for version 1, 4 more per version).
    int width() const { return width_; }
    bool isDark(int x, int y) const { return modules_[static_cast<std::size_t>(y * width_ + x)] != 0; }

    /// RGBA pixels, row by row, of a picture `side` pixels square: module side = side / (width + 6), the
    /// code drawn from 3 module sides in. Pixels outside every dark module are fully transparent.
    std::vector<std::uint8_t> rgba(int side) const;
    /// The picture as an image of `side` points (its data are the RGBA bytes of `rgba`).
    ui::ImagePtr image(int side) const;
    /// The image for `text`, or null when no code can be made (an empty text gives no image).
    static ui::ImagePtr imageForText(std::string_view text, int side);

  private:
    QrCode(int width, std::vector<std::uint8_t> modules) : width_(width), modules_(std::move(modules)) {}

    int width_;
    std::vector<std::uint8_t> modules_;
};

}  // namespace platform::services
