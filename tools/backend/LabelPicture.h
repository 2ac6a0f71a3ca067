#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vomo::tools {

/// Draws the sample pictures the back end serves: a flat colour with lines of text (Chinese included)
/// centred in white or another ink, as a PNG file's bytes. The text is set in Noto Sans CJK through FreeType,
/// whose font is loaded once; pictures are made one at a time (the server's threads share the font).
class LabelPicture {
  public:
    struct Line {
        std::string text;
        /// The largest size in pixels; a line too wide for the picture is set smaller.
        int size = 48;
    };

    LabelPicture();
    ~LabelPicture();
    LabelPicture(const LabelPicture&) = delete;
    LabelPicture& operator=(const LabelPicture&) = delete;

    /// Whether a CJK font was found; without one, pictures have no text.
    bool hasFont() const;
    /// A PNG of `width` x `height` pixels (1 to 2048) in the colour `rgb` (0xRRGGBB) with `lines` written
    /// in `ink` (0xRRGGBB).
    std::string draw(int width, int height, std::uint32_t rgb, const std::vector<Line>& lines,
                     std::uint32_t ink = 0xFFFFFF);

  private:
    struct Font;
    std::unique_ptr<Font> font_;
    std::mutex mutex_;
};

}  // namespace vomo::tools
