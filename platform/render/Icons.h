#pragma once

#include <string>

#include "platform/render/Paint.h"

namespace platform::render {

/// Our own simple icons, drawn in code, for the named images a shopper sees most. The app's named
/// images have no files here; a name that says what it shows gets one of these.
enum class Icon {
    None,
    Home,
    Cart,
    Person,
    Pin,
    Search,
    Plus,
    Minus,
    Check,
    CheckedCircle,
    EmptyCircle,
    Star,
    ChevronLeft,
    ChevronRight,
    ChevronUp,
    ChevronDown,
    Share,
    Message,
    Close,
};

/// The icon a name stands for ("add" a plus, "个人中心_箭头" a chevron), or None.
Icon iconForName(const std::string& name);
/// Draws `icon` in the square centred in `rect`, in `color`.
void drawIcon(cairo_t* cr, Icon icon, const ui::Rect& rect, const ui::Color& color);
/// Draws the named image `name` in `rect`: its icon when it has one, else a neutral placeholder of that
/// size with the name in small type (unless not `labelled`).
void drawNamedImage(const Paint& paint, const std::string& name, const ui::Rect& rect, const ui::Color& tint,
                    bool labelled = true);

}  // namespace platform::render
