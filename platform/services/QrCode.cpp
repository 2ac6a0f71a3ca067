/*
 * Encodes text into a grid of module bits with libqrencode, then scales that grid into an RGBA
 * bitmap with a quiet margin, which image wraps as a UI image.
 */
#include "platform/services/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace platform::services {

namespace {
constexpr int kMargin = 3;
}

std::optional<QrCode> QrCode::encode(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // encodeData takes the bytes as they are: no splitting into numeric or alphanumeric segments, and
    // embedded NUL bytes are kept.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
                          0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code) {
        return std::nullopt;
    }
    const int width = code->width;
    // The grid holds width × width bytes in row order, one per module, so isDark(x, y) reads index
    // y * width + x.
    std::vector<std::uint8_t> modules(static_cast<std::size_t>(width * width));
    for (std::size_t i = 0; i < modules.size(); ++i) {
        modules[i] = code->data[i] & 1;  // the lowest bit is the module's colour
    }
    return QrCode(width, std::move(modules));
}

std::vector<std::uint8_t> QrCode::rgba(int side) const {
    if (side <= 0) {
        return {};
    }
    // Every byte starts at 0, so untouched pixels stay transparent and dark ones only need their
    // alpha set.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
    // Each pixel centre maps back to a module: with side 200 and width 21, module = 200/27 ≈ 7.41;
    // px 23 gives 23.5/7.41 ≈ 3.17, truncated to 3, minus the margin is column 0, while px 0 lands
    // at −3, in the margin.
    const double module = static_cast<double>(side) / (width_ + 2 * kMargin);
    for (int py = 0; py < side; ++py) {
        int my = static_cast<int>((py + 0.5) / module) - kMargin;
        for (int px = 0; px < side; ++px) {
            int mx = static_cast<int>((px + 0.5) / module) - kMargin;
            if (mx < 0 || my < 0 || mx >= width_ || my >= width_ || !isDark(mx, my)) {
                continue;
            }
            auto at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(side) +
                       static_cast<std::size_t>(px)) *
                      4;
            pixels[at + 3] = 255;  // opaque black
        }
    }
    return pixels;
}

ui::ImagePtr QrCode::image(int side) const {
    // The data are side × side × 4 bytes; a side of 0 or less gives empty data.
    auto pixels = rgba(side);
    return ui::Image::imageWithData(std::string(pixels.begin(), pixels.end()),
                                    ui::Size{static_cast<double>(side), static_cast<double>(side)});
}

ui::ImagePtr QrCode::imageForText(std::string_view text, int side) {
    auto code = encode(text);
    return code ? code->image(side) : nullptr;
}

}  // namespace platform::services
