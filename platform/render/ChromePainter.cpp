#include <cairo.h>

#include <algorithm>

#include "platform/render/Icons.h"
#include "platform/render/Painters.h"
#include "platform/render/ScreenChrome.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetric.h"

namespace platform::render {

namespace {

using ui::Color;
using ui::Rect;

const Color kBar = Color::colorWithRGB255(247, 247, 247, 0.98);
const Color kHairline = Color::colorWithRGB255(178, 178, 178);
const Color kUnselected = Color::colorWithRGB255(146, 146, 146);
const Color kBadge = Color::colorWithRGB255(255, 59, 48);

/// The icon of a tab without images of its own, by what its title says.
Icon tabIcon(const std::string& title, long index) {
    // A name match wins; titles holding either of the next two words get the pin, and only then
    // does the slot decide.
    const Icon byName = iconForName(title);
    if (byName != Icon::None)
        return byName;
    if (title.find("附近") != std::string::npos || title.find("发现") != std::string::npos)
        return Icon::Pin;
    static const Icon kByPosition[] = {Icon::Home, Icon::Cart, Icon::Pin, Icon::Person};
    // Slots 0 to 3 get home, cart, pin and person in turn; any other index, such as 5, gets the
    // star.
    return index >= 0 && index < 4 ? kByPosition[index] : Icon::Star;
}

}  // namespace

void paintTabBar(const Paint& paint, ui::TabBarController& tabs, const Rect& frame) {
    cairo_t* cr = paint.cr;
    fillRect(cr, frame, kBar);
    hairline(paint, frame.x(), frame.maxX(), frame.y(), kHairline);
    const auto& controllers = tabs.viewControllers();
    if (controllers.empty())
        return;
    // Tabs share the width evenly: a 375-point bar with four controllers gives slots 93.75 wide.
    const double width = frame.width() / static_cast<double>(controllers.size());
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        const ui::TabBarItem& item = controllers[i]->tabBarItem();
        const bool selected = static_cast<long>(i) == tabs.selectedIndex();
        const Color color = selected ? systemBlue() : kUnselected;
        const double x = frame.x() + width * static_cast<double>(i);
        // A 26-point square centred in its slot, 5 points below the bar's top; the title goes 33
        // points down.
        const Rect icon(x + width / 2 - 13, frame.y() + 5, 26, 26);
        // The selected image is used only for the selected tab and only if it is set; otherwise
        // the plain image is used.
        const ui::ImagePtr image = selected && item.selectedImage ? item.selectedImage : item.image;
        if (image) {
            drawImage(paint, image, icon, ui::View::ContentMode::ScaleAspectFit, color);
        } else {
            // Inset by one point, the code-drawn icon is 24 points square.
            drawIcon(cr, tabIcon(item.title, static_cast<long>(i)), icon.insetBy(1, 1), color);
        }
        paint.text.drawLine(cr, item.title, ui::Font::systemFontOfSize(10), color,
                            Rect(x, frame.y() + 33, width, 13), ui::TextAlignment::Center);
        if (const auto& badge = item.badgeValue()) {
            const ui::Font font = ui::Font::systemFontOfSize(13);
            const double w = std::max(18.0, paint.text.width(*badge, font) + 10);
            // An empty badge is a 10-point dot; otherwise the pill is the text width plus 10, at
            // least 18, so text 12 wide gives 22. It starts 6 points left of the icon's right
            // edge, so it overlaps the icon.
            const Rect pill(icon.maxX() - 6, frame.y() + 2, badge->empty() ? 10 : w,
                            badge->empty() ? 10 : 18);
            // A radius of half the height makes the pill's ends round.
            fillRect(cr, pill, kBadge, pill.height() / 2);
            paint.text.drawLine(cr, *badge, font, Color::whiteColor(), pill, ui::TextAlignment::Center);
        }
    }
}

void paintKeyboard(const Paint& paint, const Rect& frame) {
    // A plain panel of the keyboard's height, with rows of keys so that it reads as one.
    cairo_t* cr = paint.cr;
    fillRect(cr, frame, Color::colorWithRGB255(209, 212, 217));
    const int rows[] = {10, 9, 7};
    const double gap = 6;
    // Four rows of keys and five gaps share the height, capped at 42: a 216-point panel gives
    // 46.5, so 42.
    const double keyHeight = std::min(42.0, (frame.height() - 5 * gap) / 4);
    // Ten keys and eleven gaps share the width: 375 points gives keys 30.9 wide.
    const double keyWidth = (frame.width() - 11 * gap) / 10;
    for (int r = 0; r < 3; ++r) {
        const double rowWidth = rows[r] * keyWidth + (rows[r] - 1) * gap;
        // Each row is centred, so the 9- and 7-key rows are indented.
        const double x0 = frame.midX() - rowWidth / 2;
        for (int k = 0; k < rows[r]; ++k) {
            fillRect(
                cr,
                Rect(x0 + k * (keyWidth + gap), frame.y() + gap + r * (keyHeight + gap), keyWidth, keyHeight),
                Color::whiteColor(), 5);
        }
    }
    // The fourth row holds a centred space bar half the panel wide and a blue key 22% wide at the
    // right edge.
    const double y = frame.y() + gap + 3 * (keyHeight + gap);
    fillRect(cr, Rect(frame.midX() - frame.width() * 0.25, y, frame.width() * 0.5, keyHeight),
             Color::whiteColor(), 5);
    fillRect(cr, Rect(frame.maxX() - gap - frame.width() * 0.22, y, frame.width() * 0.22, keyHeight),
             systemBlue(), 5);
}

void paintAlert(const Paint& paint, const ui::AlertView& alert) {
    cairo_t* cr = paint.cr;
    fillRect(cr, ScreenChrome::screenBounds(), Color::colorWithWhite(0, 0.4));
    const ScreenChrome::AlertLayout layout = ScreenChrome::alertLayout(alert);
    cairo_save(cr);
    rectPath(cr, layout.box, 13);
    // The clip keeps the box's fill and the dividers inside its rounded corners until the restore
    // below.
    cairo_clip(cr);
    fillRect(cr, layout.box, Color::colorWithWhite(0.97));
    TextPainter::Style style;
    style.alignment = ui::TextAlignment::Center;
    style.numberOfLines = 0;
    style.lineBreak = ui::LineBreakMode::WordWrapping;
    if (alert.title() && !alert.title()->empty()) {
        style.font = ui::Font::boldSystemFontOfSize(17);
        paint.text.draw(cr, *alert.title(), std::nullopt, style, layout.title);
    }
    if (alert.message() && !alert.message()->empty()) {
        style.font = ui::Font::systemFontOfSize(13);
        paint.text.draw(cr, *alert.message(), std::nullopt, style, layout.message);
    }
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const Rect& b = layout.buttons[i];
        hairline(paint, b.x(), b.maxX(), b.y(), kHairline);
        // Only buttons not at the box's left edge get a vertical divider, one device pixel wide at
        // `1 / paint.scale`.
        if (b.x() > layout.box.x() + 1)
            cairo_rectangle(cr, b.x(), b.y(), 1 / paint.scale, b.height());
        setColor(cr, kHairline);
        cairo_fill(cr);
        // The cancel button's title is bold.
        const bool cancel = static_cast<long>(i) == alert.cancelButtonIndex();
        paint.text.drawLine(cr, alert.buttonTitleAtIndex(static_cast<long>(i)),
                            cancel ? ui::Font::boldSystemFontOfSize(17) : ui::Font::systemFontOfSize(17),
                            systemBlue(), b.insetBy(8, 0), ui::TextAlignment::Center);
    }
    cairo_restore(cr);
}

}  // namespace platform::render
