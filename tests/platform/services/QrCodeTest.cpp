/*
 * Checks QR encoding of text as plain bytes in 8-bit mode at error correction level L, using the
 * smallest version that fits. Every module is compared with the qrencode library's own 8-bit
 * encoding, and the RGBA bitmap drawn from the code is checked too. Version v is 17 + 4v modules
 * wide, which gives 21, 25, 29 and 33 for versions 1 to 4.
 */
#include "platform/services/QrCode.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <string>

namespace platform::services {
namespace {

TEST(QrCodeTest, TheSmallestVersionThatHoldsTheBytesIn8BitModeAtLevelL) {
    struct Case {
        const char* what;
        std::string text;
        int width;
    };
    // Level L holds 17, 32, 53 and 78 bytes in versions 1 to 4. Twenty digits would fit version 1
    // if packed as numbers, but here they are 20 bytes. Each CJK character is three UTF-8 bytes,
    // and 57 bytes exceed version 3's 53.
    const Case cases[] = {
        {"short text", "hello", 21},
        {"17 bytes fill version 1", std::string(17, 'a'), 21},
        {"18 bytes need version 2", std::string(18, 'a'), 25},
        {"digits are not packed as numbers", "12345678901234567890", 25},
        {"32 bytes fill version 2", std::string(32, 'a'), 25},
        {"33 bytes need version 3", std::string(33, 'a'), 29},
        {"four CJK characters are 12 bytes", "青禾到家", 21},
        {"57 bytes need version 4", "http://m.example.com/coupon/recommend?code=ABC123&shop=42", 33},
    };
    for (const auto& c : cases) {
        auto code = QrCode::encode(c.text);
        ASSERT_TRUE(code) << c.what;
        EXPECT_EQ(code->width(), c.width) << c.what;
    }
}

TEST(QrCodeTest, ModulesMatchTheLibrarysPure8BitEncoding) {
    const std::string text = "VOMO-2014-12-15 优惠券 0042";
    auto code = QrCode::encode(text);
    ASSERT_TRUE(code);
    // Version 0 lets the library pick the smallest version that fits.
    QRcode* reference = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_L);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(code->width(), reference->width);
    for (int y = 0; y < code->width(); ++y) {
        for (int x = 0; x < code->width(); ++x) {
            // The library marks a module dark in the lowest bit of its data byte.
            ASSERT_EQ(code->isDark(x, y), (reference->data[y * reference->width + x] & 1) != 0)
                << x << "," << y;
        }
    }
    QRcode_free(reference);
    // The finder pattern's corner and the light ring inside it.
    EXPECT_TRUE(code->isDark(0, 0));
    EXPECT_FALSE(code->isDark(1, 1));
    EXPECT_TRUE(code->isDark(3, 3));
    EXPECT_TRUE(code->isDark(code->width() - 1, 0));
    EXPECT_TRUE(code->isDark(0, code->width() - 1));
}

TEST(QrCodeTest, TheBitmapHasAThreeModuleMarginAndBlackModulesOnTransparency) {
    auto code = QrCode::encode("hello");
    ASSERT_TRUE(code);
    ASSERT_EQ(code->width(), 21);
    // The 21 modules plus 3 margin modules on each side make 27, so each module is 10 pixels and
    // the code starts at pixel 30.
    const int side = 270;  // 27 module sides of 10 pixels
    auto pixels = code->rgba(side);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side * side * 4));
    auto alphaAt = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * side + x) * 4 + 3)]; };
    struct Case {
        const char* what;
        int x, y;
        bool dark;
    };
    // Module 1 spans pixels 40 to 49 and module 3 spans 60 to 69. The right and bottom margins
    // start at 30 + 210 = 240.
    const Case cases[] = {
        {"top-left margin", 5, 5, false}, {"last margin pixel", 29, 29, false},
        {"first module", 30, 30, true},   {"module (0,0) centre", 35, 35, true},
        {"module (1,1)", 45, 45, false},  {"module (3,3)", 65, 65, true},
        {"right margin", 265, 35, false}, {"bottom margin", 35, 265, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(alphaAt(c.x, c.y), c.dark ? 255 : 0) << c.what;
    }
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Dark and light pixels differ only in alpha.
        ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0) << "colour channels are black at " << i / 4;
    }
}

TEST(QrCodeTest, NoTextGivesNoImage) {
    EXPECT_FALSE(QrCode::encode(""));
    EXPECT_EQ(QrCode::imageForText("", 200), nullptr);
    auto image = QrCode::imageForText("hello", 200);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), (ui::Size{200, 200}));
    EXPECT_EQ(image->data().size(), 200u * 200u * 4u);
}

}  // namespace
}  // namespace platform::services
