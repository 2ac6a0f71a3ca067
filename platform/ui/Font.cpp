/*
 * The factories pair a font name with a size. isBold looks for "Bold" anywhere in the name, and
 * describe joins the name and the size.
 */
#include "platform/ui/Font.h"

#include <cstdio>

namespace platform::ui {

Font Font::systemFontOfSize(double size) {
    return Font{"System", size};
}

Font Font::boldSystemFontOfSize(double size) {
    return Font{"System-Bold", size};
}

Font Font::fontWithName(const std::string& name, double size) {
    return Font{name, size};
}

bool Font::isBold() const {
    return name.find("Bold") != std::string::npos;
}

std::string Font::describe() const {
    char size[32];
    // %g drops trailing zeros: 14.0 prints as "14", 12.5 as "12.5".
    std::snprintf(size, sizeof size, "%g", pointSize);
    return name + " " + size;
}

}  // namespace platform::ui
