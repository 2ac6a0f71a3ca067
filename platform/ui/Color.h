#pragma once

#include <string>

namespace platform::ui {

/// An RGBA colour with components from 0 to 1. A view without a background colour holds no Color at all
/// (std::optional), which is not the same as `clearColor()`.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color colorWithRed(double red, double green, double blue, double alpha = 1);
    /// Components given from 0 to 255, as the screens write them (239/239/244).
    static Color colorWithRGB255(double red, double green, double blue, double alpha = 1);
    static Color colorWithWhite(double white, double alpha = 1);
    static Color clearColor();
    static Color whiteColor();
    static Color blackColor();
    static Color grayColor();
    static Color darkGrayColor();
    static Color lightGrayColor();
    static Color redColor();
    static Color greenColor();
    static Color blueColor();
    static Color orangeColor();

    Color colorWithAlphaComponent(double a) const { return Color{red, green, blue, a}; }

    /// "rgba(r,g,b,a)" with the components in 0-255 (alpha 0-1), for the screen dump.
    std::string describe() const;

    bool operator==(const Color&) const = default;
};

}  // namespace platform::ui
