#pragma once

#include <string>

namespace platform::ui {

/// A font by name and point size. The headless platform draws nothing: a font only feeds the text metric
/// (see TextMetric.h), which depends on the size alone, and what the screen dump shows.
struct Font {
    /// "System" and "System-Bold" name the platform's system font; any other name is kept as given.
    std::string name = "System";
    double pointSize = 17;

    static Font systemFontOfSize(double size);
    static Font boldSystemFontOfSize(double size);
    static Font fontWithName(const std::string& name, double size);

    bool isBold() const;
    Font fontWithSize(double size) const { return Font{name, size}; }
    /// "System 14", "System-Bold 12", "Helvetica 14".
    std::string describe() const;

    bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
