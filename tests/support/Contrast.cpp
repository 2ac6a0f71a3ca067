/*
 * Turns sRGB components into WCAG relative luminance through the piecewise sRGB curve and weighted
 * channel sums, and compares two luminances as a ratio.
 */
#include "tests/support/Contrast.h"

#include <algorithm>
#include <cmath>

namespace vomo::test {

namespace {

double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(double red, double green, double blue) {
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double relativeLuminance255(int red, int green, int blue) {
    return relativeLuminance(red / 255.0, green / 255.0, blue / 255.0);
}

// The order of the arguments does not matter; white (1.0) against black (0.0) gives 1.05 / 0.05 =
// 21.
double contrastRatio(double one, double other) {
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

}  // namespace vomo::test
