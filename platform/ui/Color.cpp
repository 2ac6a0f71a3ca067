/*
 * Builds colours from unit, 0-255 or grey components and formats them for the screen dump.
 * Components are stored as given, with no clamping.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace platform::ui {

Color Color::colorWithRed(double red, double green, double blue, double alpha) {
    return Color{red, green, blue, alpha};
}

Color Color::colorWithRGB255(double red, double green, double blue, double alpha) {
    // Only the colour components are divided; alpha stays on the 0-1 scale. For example, (239,
    // 239, 244) gives about 0.937, 0.937 and 0.957.
    return Color{red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::colorWithWhite(double white, double alpha) {
    return Color{white, white, white, alpha};
}

Color Color::clearColor() {
    return Color{0, 0, 0, 0};
}
Color Color::whiteColor() {
    return colorWithWhite(1);
}
Color Color::blackColor() {
    return colorWithWhite(0);
}
Color Color::grayColor() {
    return colorWithWhite(0.5);
}
Color Color::darkGrayColor() {
    return colorWithWhite(1.0 / 3.0);
}
Color Color::lightGrayColor() {
    return colorWithWhite(2.0 / 3.0);
}
Color Color::redColor() {
    return Color{1, 0, 0, 1};
}
Color Color::greenColor() {
    return Color{0, 1, 0, 1};
}
Color Color::blueColor() {
    return Color{0, 0, 1, 1};
}
Color Color::orangeColor() {
    return Color{1, 0.5, 0, 1};
}

std::string Color::describe() const {
    char text[64];
    // lround rounds halves away from zero, so grey 0.5 prints as 128. Alpha uses %g, so 1 prints
    // as "1" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "rgba(%ld,%ld,%ld,%g)", std::lround(red * 255), std::lround(green * 255),
                  std::lround(blue * 255), alpha);
    return text;
}

}  // namespace platform::ui
