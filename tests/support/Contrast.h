#pragma once

namespace vomo::test {

/// The relative luminance (0 black to 1 white) of an sRGB colour whose components run from 0 to 1, as
/// WCAG reads it (the standard sRGB curve, linear up to 0.04045).
double relativeLuminance(double red, double green, double blue);
/// The same of 8-bit components (0 to 255).
double relativeLuminance255(int red, int green, int blue);
/// The contrast ratio of two relative luminances, from 1 (none) to 21 (black on white); plain text reads
/// from 4.5, large text from 3.
double contrastRatio(double one, double other);

}  // namespace vomo::test
