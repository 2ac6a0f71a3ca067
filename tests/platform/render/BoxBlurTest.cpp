#include "platform/render/BoxBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::render {
namespace {

std::uint32_t component(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

TEST(BoxBlurTest, APlainGroundKeepsItsExactShadeAtAnySizeAndRadius) {
    // A bar over its own plain ground must come out in exactly that ground, also where the radius is
    // longer than the bar is high or wide.
    struct Case {
        int width;
        int height;
        int radius;
    };
    const Case cases[] = {{750, 98, 20}, {1, 1, 20}, {3, 200, 50}, {40, 2, 120}, {5, 5, 1000}};
    for (const std::uint32_t ground : {0xFFFFFFFFu, 0xFF000000u, 0xFFF7F7F7u, 0x99999999u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << ground << std::dec << " " << c.width << "x"
                                            << c.height << " r" << c.radius);
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width * c.height), ground);
            BoxBlur().blur(pixels.data(), c.width, c.height, c.width, c.radius);
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ground), c.width * c.height);
        }
    }
}

TEST(BoxBlurTest, ALineSpreadsEvenlyAsFarAsThreeRadiiInItsOwnColourAndARuleAlongTheEdgeStaysFaint) {
    // A red upright line on black spreads the same way to both sides, fading, as far as three radii; its
    // colour stays red and the picture opaque.
    const int size = 61;
    const int radius = 4;
    std::vector<std::uint32_t> line(size * size, 0xFF000000u);
    for (int y = 0; y < size; ++y)
        line[static_cast<std::size_t>(y * size + 30)] = 0xFFFF0000u;
    BoxBlur().blur(line.data(), size, size, size, radius);
    for (const int y : {0, 30, size - 1}) {
        SCOPED_TRACE(y);
        auto red = [&](int x) { return component(line[static_cast<std::size_t>(y * size + x)], 16); };
        EXPECT_GT(red(30), red(30 + radius));
        for (int d = 1; d <= 3 * radius; ++d) {
            EXPECT_EQ(red(30 - d), red(30 + d)) << d;
            EXPECT_GE(red(30 + d - 1), red(30 + d)) << d;
        }
        EXPECT_GT(red(30 + 3 * radius - 1), 0u);
        EXPECT_EQ(red(30 + 3 * radius + 1), 0u) << "beyond three radii";
    }
    for (const std::uint32_t p : line) {
        ASSERT_EQ(component(p, 24), 0xFFu);
        ASSERT_EQ(component(p, 8) | component(p, 0), 0u);
    }

    // A one-pixel grey rule on the top row of a white bar: beyond the edge the bar is mirrored, so the rule
    // weighs as a rule inside would, not as if it went on for the whole radius above.
    const int width = 10;
    const int height = 60;
    std::vector<std::uint32_t> bar(width * height, 0xFFFFFFFFu);
    for (int x = 0; x < width; ++x)
        bar[static_cast<std::size_t>(x)] = 0xFF808080u;
    BoxBlur().blur(bar.data(), width, height, width, 10);
    EXPECT_GE(component(bar[0], 0), 0xF0u) << "the top row comes out near the bar's white";
}

}  // namespace
}  // namespace platform::render
