/*
 * Renders a flat-colour picture with centred lines of text and returns it as PNG bytes. The
 * constructor looks through a fixed list of Noto CJK collection files and keeps the first face
 * whose family is the simplified Chinese one. `draw` fills the background and then, under the
 * mutex, measures each line, shrinks any line that is too wide, and stacks the lines vertically
 * centred. It blends each glyph's coverage into the pixels. Without a font or without lines, the
 * result is the bare colour.
 */
#include "tools/backend/LabelPicture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "tools/backend/PngImage.h"

namespace vomo::tools {

namespace {

/// Debian's fonts-noto-cjk; the bold face reads best on a small picture.
const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

/// The code points of UTF-8 `text`; a broken sequence is skipped a byte at a time.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length. For example, 0xE4 has (0xE4 >> 4) == 0xE, so it
        // starts a 3-byte sequence. A stray continuation byte such as 0x80 matches no form and
        // gets length 0.
        const int length = b < 0x80           ? 1
                           : (b >> 5) == 0x6  ? 2
                           : (b >> 4) == 0xE  ? 3
                           : (b >> 3) == 0x1E ? 4
                                              : 0;
        // An invalid lead byte, or a sequence cut off by the end of the text, is skipped one byte
        // at a time.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For length 3 it is 0x7F >> 3 = 0x0F, so
        // 0xE4 contributes 0x4.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        bool good = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            // Each following byte must look like 10xxxxxx. Its low six bits are appended either
            // way, but the code point is kept only if every byte passed.
            good = good && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (good)
            out.push_back(c);
        // A bad sequence advances by one byte, so a valid lead byte inside it can still start the
        // next code point.
        i += good ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

}  // namespace

// Owns the FreeType library and the chosen face. The face is released before the library it was
// opened from.
struct LabelPicture::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Font() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

LabelPicture::LabelPicture() {
    auto font = std::make_unique<Font>();
    // If FreeType fails to start, `font_` stays null and `hasFont()` is false.
    if (FT_Init_FreeType(&font->library) != 0)
        return;
    for (const char* file : kFontFiles) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            continue;
        // A collection holds the Japanese, Korean and Chinese faces: take the simplified Chinese one.
        FT_Face first = nullptr;
        if (FT_New_Face(font->library, file, 0, &first) != 0)
            continue;
        // The collection's face count is read from face 0, which is then closed. Each index is
        // opened in turn until one matches.
        const long faces = first->num_faces;
        FT_Done_Face(first);
        for (long i = 0; i < faces && font->face == nullptr; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(font->library, file, i, &face) != 0)
                continue;
            if (face->family_name != nullptr && std::string(face->family_name) == "Noto Sans CJK SC")
                font->face = face;
            else
                FT_Done_Face(face);
        }
        if (font->face != nullptr)
            break;
    }
    if (font->face != nullptr)
        font_ = std::move(font);
}

LabelPicture::~LabelPicture() = default;

bool LabelPicture::hasFont() const {
    return font_ != nullptr;
}

std::string LabelPicture::draw(int width, int height, std::uint32_t rgb, const std::vector<Line>& lines,
                               std::uint32_t ink) {
    // Both sides are clamped to 1..2048, so a width of 0 gives a 1-pixel-wide picture rather than
    // an empty buffer.
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    const auto red = static_cast<std::uint8_t>(rgb >> 16);
    const auto green = static_cast<std::uint8_t>(rgb >> 8);
    const auto blue = static_cast<std::uint8_t>(rgb);
    const unsigned inkOf[3] = {(ink >> 16) & 0xFFu, (ink >> 8) & 0xFFu, ink & 0xFFu};
    // Row-major RGB, 3 bytes per pixel. It is filled before the lock is taken.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < raw.size(); i += 3) {
        raw[i] = red;
        raw[i + 1] = green;
        raw[i + 2] = blue;
    }
    // The face's pixel size and glyph slot are shared state, so all measuring and rendering happen
    // under the mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    if (font_ != nullptr && !lines.empty()) {
        FT_Face face = font_->face;
        struct Set {
            std::vector<char32_t> text;
            int size = 0;
            int advance = 0;
        };
        std::vector<Set> sets;
        // The margin is a twelfth of the width but at least 4 pixels: width 300 gives 25, width 40
        // gives 4.
        const int margin = std::max(4, width / 12);
        // Sums the glyph advances, which are in 26.6 fixed point and shifted right by 6 to get
        // pixels. A character that fails to load adds nothing.
        auto advanceOf = [&](const std::vector<char32_t>& text, int size) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            long total = 0;
            for (char32_t c : text) {
                if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
                    total += face->glyph->advance.x >> 6;
            }
            return static_cast<int>(total);
        };
        int total = 0;
        for (const auto& line : lines) {
            Set set;
            set.text = codePoints(line.text);
            set.size = std::max(6, line.size);
            set.advance = advanceOf(set.text, set.size);
            // Too wide: the size that fits, once.
            if (set.advance > width - 2 * margin && set.advance > 0) {
                // The size is scaled in proportion to the room. For a width of 300 (room 250), a
                // 48-pixel line measuring 400 becomes 48 * 250 / 400 = 30, then it is measured
                // again.
                set.size = std::max(6, set.size * (width - 2 * margin) / set.advance);
                set.advance = advanceOf(set.text, set.size);
            }
            // Each line takes 5/4 of its size in height: 48 takes 60.
            total += set.size * 5 / 4;
            sets.push_back(std::move(set));
        }
        // The block is centred vertically. Two 48-pixel lines on a height of 200 total 120, so the
        // block starts at 40. Text taller than the picture starts above it, and rows outside are
        // clipped.
        int baselineTop = (height - total) / 2;
        for (const auto& set : sets) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(set.size));
            const int baseline = baselineTop + set.size;
            // The line is centred horizontally by its measured advance.
            int penX = (width - set.advance) / 2;
            for (char32_t c : set.text) {
                if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
                    continue;
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                const int left = penX + face->glyph->bitmap_left;
                const int top = baseline - face->glyph->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int y = top + static_cast<int>(row);
                    if (y < 0 || y >= height)
                        continue;
                    for (unsigned col = 0; col < bitmap.width; ++col) {
                        const int x = left + static_cast<int>(col);
                        if (x < 0 || x >= width)
                            continue;
                        // `pitch` is the bitmap's row stride. `cover` is the glyph's coverage, 0
                        // to 255.
                        const unsigned cover = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                        std::uint8_t* p =
                            &raw[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x)) *
                                 3];
                        for (int k = 0; k < 3; ++k)
                            p[k] = static_cast<std::uint8_t>((p[k] * (255 - cover) + inkOf[k] * cover) / 255);
                    }
                }
                penX += static_cast<int>(face->glyph->advance.x >> 6);
            }
            baselineTop += set.size * 5 / 4;
        }
    }
    return PngImage::encodeRgb(width, height, raw);
}

}  // namespace vomo::tools
