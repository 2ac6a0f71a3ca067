#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

/// An image fetched from the web: its bytes and, when the header could be read, its size in pixels. The
/// UI layer turns it into a displayable image; nothing here draws.
struct WebImage {
    std::string data;
    int width = 0;
    int height = 0;

    /// Recognises PNG, JPEG, GIF and WebP bytes and reads the pixel size from their headers (WebP's size
    /// is left at zero). Nothing for bytes that are none of these, or are cut short before the size.
    static std::optional<WebImage> decode(std::string data);

    struct PixelSize {
        int width = 0;
        int height = 0;
    };
    /// The pixel size PNG, GIF or JPEG bytes give in their header, without copying them; nothing for other
    /// bytes (WebP among them) or bytes cut short before the size.
    static std::optional<PixelSize> headerSize(std::string_view bytes);
};

}  // namespace platform::net
