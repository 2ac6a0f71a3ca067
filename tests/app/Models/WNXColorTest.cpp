/*
 * Checks WNXColor's hex text parsing and its random colour. Hex texts may carry "#", "0x" or both
 * and surrounding whitespace. They must leave exactly six characters, read as three two-digit
 * components. The random colour takes each component from the replaceable random source.
 */
#include "app/Models/WNXColor.h"

#include <gtest/gtest.h>

#include "platform/foundation/RandomSource.h"

namespace {

using platform::ui::Color;
using vomo::WNXColor;

TEST(WNXColorTest, HexText) {
    struct Case {
        const char* text;
        double alpha;
        Color color;
    };
    // Any length other than six characters gives the clear colour, counted in characters rather
    // than bytes, since "#12红色34" is accepted. Each pair is read up to its first bad digit, so
    // "1Z" gives 1 and "红色" gives 0.
    const Case cases[] = {
        {"#FF8000", 1, Color{1, 128 / 255.0, 0, 1}},
        {"0x00ff7f", 0.5, Color{0, 1, 127 / 255.0, 0.5}},
        {"  1a2B3c\n", 1, Color{26 / 255.0, 43 / 255.0, 60 / 255.0, 1}},
        {"0X#102030", 1, Color{16 / 255.0, 32 / 255.0, 48 / 255.0, 1}},
        {"1Z2030", 1, Color{1 / 255.0, 32 / 255.0, 48 / 255.0, 1}},  // hex digits up to the bad one
        {"#FFF", 1, Color::clearColor()},
        {"#FF80001", 1, Color::clearColor()},
        {"", 1, Color::clearColor()},
        {"红色", 1, Color::clearColor()},
        {"#12红色34", 1, Color{18 / 255.0, 0, 52 / 255.0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WNXColor::colorWithHexString(c.text, c.alpha), c.color) << c.text;
    }
}

TEST(WNXColorTest, RandomColourTakesEachComponentFromTheSource) {
    // Each draw is reduced modulo 256: 255 gives 1.0, 384 gives 128/255 and 511 gives 1.0.
    std::uint32_t values[] = {255, 256 + 128, 511};
    int i = 0;
    platform::foundation::RandomSource::setSource([&] { return values[i++ % 3]; });
    const Color color = WNXColor::randColor();
    // Restores the default source before the assertion, so a failure cannot leave the replacement
    // in place.
    platform::foundation::RandomSource::setSource(nullptr);
    EXPECT_EQ(color, (Color{1, 128 / 255.0, 1, 1}));
}

}  // namespace
