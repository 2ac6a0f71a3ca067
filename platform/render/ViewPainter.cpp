/*
 * Paints a view tree into a Cairo context held in a `Paint`, which also carries the scale, the
 * text painter, the image store and the backdrop blur. `paintView` is the recursive path. It skips
 * hidden or almost transparent views, enters the view's layer coordinates and opens a group when
 * alpha is partial. It then clips, fills the background, paints free-standing sublayers and the
 * view's own class content, then its subviews in order, and finally the parts drawn over them
 * (table separators and titles, cell accessories, the border). The per-class `draw…` helpers only
 * paint inside the coordinates they are given. `paintDetached` draws views that sit outside the
 * tree, such as accessory, side and background views, at a chosen origin. Each level brackets its
 * changes with cairo_save and cairo_restore, so state never leaks to siblings.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/render/BackdropBlur.h"
#include "platform/render/Icons.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Painters.h"
#include "platform/render/ScreenChrome.h"
#include "platform/render/TextPainter.h"
#include "platform/services/MapView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Utf8Text.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/WebView.h"

namespace platform::render {

namespace {

using ui::Color;
using ui::Rect;

const Color kPlaceholderGrey = Color::colorWithRGB255(199, 199, 205);
const Color kBarGrey = Color::colorWithRGB255(247, 247, 247);
const Color kHairlineGrey = Color::colorWithRGB255(178, 178, 178);
const Color kGroupedBackground = Color::colorWithRGB255(239, 239, 244);
const Color kSelectedCell = Color::colorWithRGB255(217, 217, 217);
const Color kChevronGrey = Color::colorWithRGB255(199, 199, 204);

// A hidden view, or one with alpha at or below 0.01, is skipped together with its whole subtree.
bool shows(const ui::View& view) {
    return !view.isHidden() && view.alpha() > 0.01;
}

// Any alignment other than Center or Right is drawn as Left.
ui::TextAlignment drawnAlignment(ui::TextAlignment a) {
    return a == ui::TextAlignment::Center || a == ui::TextAlignment::Right ? a : ui::TextAlignment::Left;
}

// Walks from the view itself up its superviews and returns the first tint colour set; system blue
// if none is set.
Color tintOf(const ui::View& view) {
    for (const ui::View* v = &view; v != nullptr; v = v->superview()) {
        if (v->tintColor)
            return *v->tintColor;
    }
    return systemBlue();
}

/// Places the coordinates at `layer`'s bounds, from its superlayer's.
void enterLayer(cairo_t* cr, const ui::Layer& layer) {
    // The order matters: move to the position, apply the transform about that point, then shift so
    // the anchor point of the bounds lands there. Bounds 0,0,100,50 with anchor (0.5, 0.5) at
    // position (60, 40) put the bounds origin at (10, 15). The bounds origin (a scroll offset) is
    // subtracted too.
    cairo_translate(cr, layer.position.x, layer.position.y);
    if (!layer.transform.isIdentity()) {
        const auto& t = layer.transform;
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -layer.anchorPoint.x * layer.bounds.width() - layer.bounds.x(),
                    -layer.anchorPoint.y * layer.bounds.height() - layer.bounds.y());
}

void shapePath(cairo_t* cr, const ui::ShapeLayer& shape, const Rect& path) {
    rectPath(cr, path, shape.pathCornerRadius, shape.pathRoundedCorners);
}

void paintLayerContent(const Paint& paint, const ui::Layer& layer);

/// A free-standing layer (gradient, shape, plain) and its sublayers.
void paintLayer(const Paint& paint, const ui::Layer& layer) {
    // The same 0.01 threshold as `shows`: such a layer and its sublayers are skipped.
    if (layer.hidden || layer.opacity <= 0.01)
        return;
    cairo_t* cr = paint.cr;
    cairo_save(cr);
    enterLayer(cr, layer);
    // Partial opacity draws the layer and its sublayers into a group composited once, so
    // overlapping parts do not show through each other.
    const bool group = layer.opacity < 0.999;
    if (group)
        cairo_push_group(cr);
    if (layer.masksToBounds) {
        rectPath(cr, layer.bounds, layer.cornerRadius);
        cairo_clip(cr);
    }
    paintLayerContent(paint, layer);
    for (const auto& sub : layer.sublayers) {
        if (sub)
            paintLayer(paint, *sub);
    }
    // The border comes after the sublayers, so it lies over them, inside any clip.
    if (layer.borderWidth > 0 && layer.borderColor)
        strokeRect(cr, layer.bounds, *layer.borderColor, layer.borderWidth, layer.cornerRadius);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, layer.opacity);
    }
    cairo_restore(cr);
}

// A layer's background is always filled first; gradient and shape layers then add their own
// drawing over it.
void paintLayerContent(const Paint& paint, const ui::Layer& layer) {
    cairo_t* cr = paint.cr;
    const Rect b = layer.bounds;
    if (layer.backgroundColor)
        fillRect(cr, b, *layer.backgroundColor, layer.cornerRadius);
    if (const auto* gradient = dynamic_cast<const ui::GradientLayer*>(&layer)) {
        if (gradient->colors.empty() || b.isEmpty())
            return;
        // Start and end points are unit coordinates across the bounds: (0, 0) to (0, 1) runs from
        // top to bottom.
        cairo_pattern_t* pattern = cairo_pattern_create_linear(
            b.x() + gradient->startPoint.x * b.width(), b.y() + gradient->startPoint.y * b.height(),
            b.x() + gradient->endPoint.x * b.width(), b.y() + gradient->endPoint.y * b.height());
        const std::size_t n = gradient->colors.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A missing location is spread evenly by index: three colours give 0, 0.5 and 1; a
            // single colour sits at 0. If there are fewer locations than colours, the colours past
            // them use the even value for their index.
            const double stop = i < gradient->locations.size() ? gradient->locations[i]
                                : n == 1                       ? 0
                                         : static_cast<double>(i) / static_cast<double>(n - 1);
            const Color& c = gradient->colors[i];
            cairo_pattern_add_color_stop_rgba(pattern, stop, c.red, c.green, c.blue, c.alpha);
        }
        rectPath(cr, b, layer.cornerRadius);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        return;
    }
    if (const auto* shape = dynamic_cast<const ui::ShapeLayer*>(&layer)) {
        // A shape without path bounds, or with empty ones, draws nothing, not even its stroke.
        if (!shape->pathBounds || shape->pathBounds->isEmpty())
            return;
        const Rect path = *shape->pathBounds;
        if (shape->fillColor && shape->fillColor->alpha > 0) {
            shapePath(cr, *shape, path);
            setColor(cr, *shape->fillColor);
            cairo_fill(cr);
        }
        if (shape->strokeColor && shape->lineWidth > 0 && shape->strokeEnd > shape->strokeStart) {
            cairo_set_line_width(cr, shape->lineWidth);
            cairo_set_line_cap(cr, shape->lineCap == ui::ShapeLayer::LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                   : shape->lineCap == ui::ShapeLayer::LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                                       : CAIRO_LINE_CAP_BUTT);
            // The path counts as a circle only when it is square and its corner radius reaches
            // half its side. Only then does a partial stroke become an arc; any other shape
            // strokes its whole path whatever strokeStart and strokeEnd say.
            const bool round = shape->pathCornerRadius >= std::min(path.width(), path.height()) / 2 - 1e-6 &&
                               std::abs(path.width() - path.height()) < 1e-6;
            if (round && (shape->strokeStart > 0 || shape->strokeEnd < 1)) {
                // A ring traced part of the way, from the top, clockwise.
                const double start = -M_PI / 2 + 2 * M_PI * std::clamp(shape->strokeStart, 0.0, 1.0);
                // Fractions map to angles from the top: 0 gives −π/2, 0.25 gives 0 (the right
                // side), and 0.75 gives π (the left), running clockwise in Cairo's downward y.
                const double end = -M_PI / 2 + 2 * M_PI * std::clamp(shape->strokeEnd, 0.0, 1.0);
                // A new sub-path stops the arc from being joined by a line to any current point.
                cairo_new_sub_path(cr);
                cairo_arc(cr, path.midX(), path.midY(), path.width() / 2, start, end);
            } else {
                shapePath(cr, *shape, path);
            }
            setColor(cr, *shape->strokeColor);
            cairo_stroke(cr);
        }
    }
}

/// Clips to the shape of `mask`, given in the coordinates of the layer it masks.
void clipToMask(cairo_t* cr, const ui::Layer& mask) {
    // The mask's path is built inside its own layer coordinates. Cairo keeps a path in device
    // space, so the path survives the restore, while a clip set before the restore would be undone
    // by it.
    cairo_save(cr);
    enterLayer(cr, mask);
    if (const auto* shape = dynamic_cast<const ui::ShapeLayer*>(&mask); shape && shape->pathBounds) {
        shapePath(cr, *shape, *shape->pathBounds);
    } else {
        rectPath(cr, mask.bounds, mask.cornerRadius);
    }
    // Clipping after the restore keeps the clip in force until the caller's own restore.
    cairo_restore(cr);
    // The path keeps the mask's placement; the clip applies in the masked layer's coordinates.
    cairo_clip(cr);
}

// --- Content of the platform's views ------------------------------------------------------------------

void drawLabel(const Paint& paint, ui::Label& label) {
    // Draws nothing when the plain text is empty, even if attributed text is set.
    if (label.text().empty())
        return;
    const Rect b = label.bounds();
    const Rect textRect = label.textRectForBounds(b, label.numberOfLines);
    TextPainter::Style style;
    style.font = label.font;
    style.color =
        label.highlighted && label.highlightedTextColor ? *label.highlightedTextColor : label.textColor;
    style.alignment = drawnAlignment(label.textAlignment);
    style.lineBreak = label.lineBreakMode;
    style.numberOfLines = label.numberOfLines;
    // Shrinking applies only to single-line plain text that is too wide. The factor is the larger
    // of the minimum scale and the fitting ratio, clamped to 0.1–1. A 200-point text in 150 with a
    // minimum of 0.5 gives 0.75, so 17 pt becomes 12.75.
    if (label.adjustsFontSizeToFitWidth && label.numberOfLines == 1 && !label.attributedText()) {
        const double width = ui::TextMetric::widthOfText(label.text(), label.font);
        if (width > textRect.width() && width > 0) {
            const double factor = std::max(label.minimumScaleFactor, textRect.width() / width);
            style.font.pointSize *= std::clamp(factor, 0.1, 1.0);
        }
    }
    // A marquee at offset 0 draws like any label.
    if (auto* marquee = dynamic_cast<ui::MarqueeLabel*>(&label); marquee && marquee->scrollOffset() > 0) {
        // The moving text: from its offset, and its next start after the gap, clipped to the label.
        cairo_save(paint.cr);
        rectPath(paint.cr, b);
        cairo_clip(paint.cr);
        const double width = ui::TextMetric::widthOfText(label.text(), label.font);
        style.lineBreak = ui::LineBreakMode::Clipping;
        style.alignment = ui::TextAlignment::Left;
        // Two copies are drawn, the second one text width plus the gap after the first. With width
        // 300, gap 30 and offset 100 they start at −100 and 230. Each rectangle is one point wider
        // than the text so the Clipping mode never cuts it.
        for (double x : {-marquee->scrollOffset(), width + marquee->gap - marquee->scrollOffset()}) {
            paint.text.draw(paint.cr, label.text(), label.attributedText(), style,
                            Rect(textRect.x() + x, textRect.y(), width + 1, textRect.height()));
        }
        cairo_restore(paint.cr);
        return;
    }
    paint.text.draw(paint.cr, label.text(), label.attributedText(), style, textRect);
}

// Tries the image's own size first, then the decoded size of its data, then the artwork size for
// its name. The result stays zero when none is known, and is empty for a null image.
ui::Size imageSize(const Paint& paint, const ui::ImagePtr& image) {
    if (!image)
        return {};
    ui::Size size = image->size();
    if ((size.width <= 0 || size.height <= 0) && !image->data().empty()) {
        if (const auto picture = paint.images.pictureSize(image))
            size = *picture;
    }
    if ((size.width <= 0 || size.height <= 0) && !image->name().empty()) {
        if (auto own = paint.images.artwork().sizeOf(image->name()))
            size = *own;
    }
    return size;
}

// Lays out image and title side by side inside the content insets, with the image on the left. The
// pair is aligned as a whole, and each part is then moved by its own edge insets.
void drawButton(const Paint& paint, ui::Button& button) {
    const Rect b = button.bounds();
    const Color tint = tintOf(button);
    // The background image is stretched over the full bounds, not the inset content area.
    if (auto background = button.currentBackgroundImage())
        drawStretchedImage(paint, background, b, tint, button.currentTitle().empty());
    const Rect content = button.contentEdgeInsets.inset(b);
    const ui::ImagePtr image = button.currentImage();
    ui::Size image_ = imageSize(paint, image);
    // An image of unknown size becomes a square with side min(content width, content height, 24).
    if (image && (image_.width <= 0 || image_.height <= 0)) {
        // A named image of unknown size: an icon as large as the button allows, up to the usual 24.
        const double side = std::min({content.width(), content.height(), 24.0});
        image_ = ui::Size{side, side};
    } else if (image && image->data().empty() &&
               (image_.width > content.width() || image_.height > content.height())) {
        // Artwork larger than its button is drawn as large as the button allows.
        const double fit = std::min(content.width() / image_.width, content.height() / image_.height);
        // Only artwork without data is shrunk: 60×40 in a 30×30 area gives a fit of 0.5 and a size
        // of 30×20. A negative fit becomes zero.
        image_ = ui::Size{image_.width * std::max(0.0, fit), image_.height * std::max(0.0, fit)};
    }
    const std::string title = button.currentTitle();
    const auto attributed = button.currentAttributedTitle();
    ui::Font font = button.titleLabel().font;
    ui::Size titleSize;
    if (!title.empty()) {
        if (attributed) {
            // An attributed title is measured glyph by glyph at each run's size, using the same
            // UTF-16 unit count as TextPainter::draw.
            std::vector<ui::TextMetric::Glyph> glyphs;
            std::size_t unit = 0;
            for (char32_t c : ui::Utf8Text::codePoints(title)) {
                auto f = attributed->fontAt(unit);
                glyphs.push_back({c, f ? f->pointSize : font.pointSize});
                unit += c >= 0x10000 ? 2 : 1;
            }
            titleSize = ui::TextMetric::sizeOfGlyphs(glyphs);
        } else {
            titleSize = ui::TextMetric::sizeOfText(title, font);
        }
        // The title gets only the width the image leaves. Its height is at least one line and at
        // most the content height, but never under one line even when the content is shorter.
        titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - image_.width));
        titleSize.height = std::min(std::max(titleSize.height, ui::TextMetric::lineHeight(font.pointSize)),
                                    std::max(content.height(), ui::TextMetric::lineHeight(font.pointSize)));
    }
    // By default the pair is centred: `total` is the image width plus the title width.
    const double total = image_.width + titleSize.width;
    double x = content.x() + (content.width() - total) / 2;
    // An inset narrows the rectangle the image or title is aligned in: a left-aligned one moves by its
    // left inset only, a right-aligned one by its right inset, a centred one by half their difference.
    double leftShare = 0.5, rightShare = 0.5;
    // For example, a centred pair with left inset 10 and right 0 moves 5 points right; a
    // left-aligned one moves 10.
    switch (button.contentHorizontalAlignment) {
        case ui::Control::HorizontalAlignment::Left:
            x = content.x();
            leftShare = 1;
            rightShare = 0;
            break;
        case ui::Control::HorizontalAlignment::Right:
            x = content.maxX() - total;
            leftShare = 0;
            rightShare = 1;
            break;
        default:
            break;
    }
    auto vertical = [&](double h) {
        switch (button.contentVerticalAlignment) {
            case ui::Control::VerticalAlignment::Top:
                return content.y();
            case ui::Control::VerticalAlignment::Bottom:
                return content.maxY() - h;
            default:
                return content.y() + (content.height() - h) / 2;
        }
    };
    auto shifted = [&](Rect r, const ui::EdgeInsets& insets) {
        r.origin.x += insets.left * leftShare - insets.right * rightShare;
        // Vertical insets always move a part by half their difference, whatever the vertical
        // alignment.
        r.origin.y += (insets.top - insets.bottom) * 0.5;
        return r;
    };
    if (image) {
        const Rect imageRect =
            shifted(Rect(x, vertical(image_.height), image_.width, image_.height), button.imageEdgeInsets);
        // The image view's transform turns the image about its centre (an arrow that flips when a list
        // opens).
        const ui::AffineTransform turn = button.imageView().transform();
        cairo_save(paint.cr);
        // Translating to the image's centre, applying the transform and translating back turns the
        // image in place; a 180° rotation flips it where it stands.
        if (!turn.isIdentity()) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, turn.a, turn.b, turn.c, turn.d, turn.tx, turn.ty);
            cairo_translate(paint.cr, imageRect.midX(), imageRect.midY());
            cairo_transform(paint.cr, &m);
            cairo_translate(paint.cr, -imageRect.midX(), -imageRect.midY());
        }
        drawImage(paint, image, imageRect, ui::View::ContentMode::ScaleAspectFit, tint);
        cairo_restore(paint.cr);
    }
    if (!title.empty()) {
        std::optional<Color> color = button.currentTitleColor();
        // With no explicit title colour, System buttons use the tint (grey 0.55 when disabled) and
        // other types use white; an explicit colour is used as it is, even when disabled.
        if (!color) {
            color = button.buttonType() == ui::Button::ButtonType::System ? tint : Color::whiteColor();
            if (!button.isEnabled() && button.buttonType() == ui::Button::ButtonType::System)
                color = Color::colorWithWhite(0.55);
        }
        TextPainter::Style style;
        style.font = font;
        style.color = *color;
        style.alignment = ui::TextAlignment::Center;
        style.lineBreak = button.titleLabel().lineBreakMode;
        style.numberOfLines = button.titleLabel().numberOfLines;
        // The title starts right after the image and uses the same vertical alignment.
        Rect titleRect(x + image_.width, vertical(titleSize.height), titleSize.width, titleSize.height);
        titleRect = shifted(titleRect, button.titleEdgeInsets);
        // A little slack: the drawn glyphs are a touch wider than the metric's.
        paint.text.draw(paint.cr, title, attributed, style, titleRect.insetBy(-2, 0));
    }
}

void drawImageView(const Paint& paint, ui::ImageView& view) {
    // The highlighted image replaces the image only while highlighted and only when one is set.
    ui::ImagePtr image = view.highlighted && view.highlightedImage ? view.highlightedImage : view.image();
    if (!image)
        return;
    const Rect b = view.bounds();
    // An image with no cap insets follows the content mode; any nonzero inset stretches it over
    // the bounds, whatever the mode.
    if (!image->capInsets().top && !image->capInsets().left && !image->capInsets().bottom &&
        !image->capInsets().right) {
        drawImage(paint, image, b, view.contentMode, tintOf(view));
    } else {
        drawStretchedImage(paint, image, b, tintOf(view));
    }
}

// The caret is a bar 2 points wide, with its left edge at `x`.
void drawCaret(const Paint& paint, double x, double y, double height, const Color& color) {
    fillRect(paint.cr, Rect(x, y, 2, height), color);
}

void drawTextField(const Paint& paint, ui::TextField& field) {
    const Rect b = field.bounds();
    cairo_t* cr = paint.cr;
    switch (field.borderStyle) {
        case ui::TextField::BorderStyle::RoundedRect:
            fillRect(cr, b, Color::whiteColor(), 5);
            // The rounded border is a hairline one device pixel wide (1/scale points), over a
            // white fill with radius 5.
            strokeRect(cr, b, Color::colorWithWhite(0.8), 1 / paint.scale, 5);
            break;
        case ui::TextField::BorderStyle::Line:
            strokeRect(cr, b, Color::blackColor(), 1);
            break;
        case ui::TextField::BorderStyle::Bezel:
            strokeRect(cr, b, Color::colorWithWhite(0.6), 1);
            break;
        case ui::TextField::BorderStyle::None:
            break;
    }
    const bool editing = field.isEditing();
    auto showsSide = [&](ui::TextField::ViewMode mode) {
        return mode == ui::TextField::ViewMode::Always ||
               (mode == ui::TextField::ViewMode::WhileEditing && editing) ||
               (mode == ui::TextField::ViewMode::UnlessEditing && !editing);
    };
    Rect text = editing ? field.editingRectForBounds(b) : field.textRectForBounds(b);
    // A bordered field keeps 7 points clear on each side of its text.
    if (field.borderStyle != ui::TextField::BorderStyle::None)
        text = ui::EdgeInsets{0, 7, 0, 7}.inset(text);
    // Side views sit at the field's left or right edge, centred vertically, and the text rectangle
    // loses their width.
    if (field.leftView && showsSide(field.leftViewMode)) {
        const Rect f = field.leftView->frame();
        paintDetached(paint, *field.leftView, ui::Point{b.x(), b.y() + (b.height() - f.height()) / 2});
        // The text starts no earlier than the right edge of the left view, and its width shrinks
        // by that view's full width.
        text.origin.x = std::max(text.x(), b.x() + f.width());
        text.size.width = std::max(0.0, text.width() - f.width());
    }
    if (field.rightView && showsSide(field.rightViewMode)) {
        const Rect f = field.rightView->frame();
        paintDetached(paint, *field.rightView,
                      ui::Point{b.maxX() - f.width(), b.y() + (b.height() - f.height()) / 2});
        text.size.width = std::max(0.0, text.width() - f.width());
    }
    std::string shown = field.text();
    // Secure entry shows one bullet per code point, not per byte, so "日本" shows two.
    if (field.secureTextEntry) {
        shown.clear();
        for (std::size_t i = 0, n = ui::Utf8Text::codePoints(field.text()).size(); i < n; ++i)
            shown += "\u2022";
    }
    const ui::TextAlignment alignment = drawnAlignment(field.textAlignment);
    // The placeholder shows only when the text is empty, even while editing.
    if (shown.empty()) {
        paint.text.drawLine(cr, field.placeholder, field.font, kPlaceholderGrey, text, alignment);
    } else {
        // While editing the end of the text shows, where the caret is.
        paint.text.drawLine(cr, shown, field.font, field.textColor, text, alignment, editing);
    }
    if (editing) {
        // The caret follows the drawn width, capped at the rectangle: after the text for left
        // alignment, half that width past the middle for centre, and at the right edge for right.
        // It is always held inside the rectangle.
        const double width = shown.empty() ? 0 : std::min(paint.text.width(shown, field.font), text.width());
        double x = text.x() + width;
        if (alignment == ui::TextAlignment::Center)
            x = text.midX() + width / 2;
        else if (alignment == ui::TextAlignment::Right)
            x = text.maxX();
        const double h = ui::TextMetric::lineHeight(field.font.pointSize);
        drawCaret(paint, std::min(x + 1, text.maxX()), text.midY() - h / 2, h, tintOf(field));
    }
}

void drawTextView(const Paint& paint, ui::TextView& view) {
    const Rect b = view.bounds();
    // Fixed insets of 8 points top and bottom and 5 at the sides; the height of 1e6 lets every
    // line be drawn, from the top.
    const Rect text = ui::EdgeInsets{8, 5, 8, 5}.inset(b);
    TextPainter::Style style;
    style.font = view.font;
    style.color = view.textColor;
    style.alignment = drawnAlignment(view.textAlignment);
    style.lineBreak = ui::LineBreakMode::WordWrapping;
    style.numberOfLines = 0;
    style.centreVertically = false;
    paint.text.draw(paint.cr, view.text(), std::nullopt, style, Rect(text.x(), text.y(), text.width(), 1e6));
    if (view.isEditing()) {
        // After the last line.
        const auto lines = ui::TextMetric::breakLines(
            ui::TextMetric::glyphsOf(view.text(), view.font.pointSize), text.width());
        // The caret's line is found by breaking the text the same way `draw` does.
        const double lh = ui::TextMetric::lineHeight(view.font.pointSize);
        double y = text.y();
        double x = text.x();
        if (!lines.empty()) {
            // The caret drops one line height for each line after the first: three lines of 20 put
            // it 40 below the top.
            y += lh * static_cast<double>(lines.size() - 1);
            const auto chars = ui::Utf8Text::codePoints(view.text());
            const auto& last = lines.back();
            // The caret's x is the drawn width of the last line's characters.
            x += paint.text.width(
                ui::Utf8Text::encode(std::vector<char32_t>(chars.begin() + static_cast<long>(last.begin),
                                                           chars.begin() + static_cast<long>(last.end))),
                view.font);
        }
        drawCaret(paint, std::min(x + 1, text.maxX()), y, lh, tintOf(view));
    }
}

void drawSearchBar(const Paint& paint, ui::SearchBar& bar) {
    cairo_t* cr = paint.cr;
    const Rect b = bar.bounds();
    // The grey ground is skipped for the minimal style and when a background colour is set;
    // paintView has already filled that colour.
    if (bar.searchBarStyle != ui::SearchBar::Style::Minimal && !bar.backgroundColor())
        fillRect(cr, b, Color::colorWithRGB255(201, 201, 206));
    const bool cancel = bar.showsCancelButton;
    const ui::Font font = ui::Font::systemFontOfSize(14);
    // The field is 28 points tall, centred, with 8-point margins, and gives up 52 points on the
    // right when the cancel title shows.
    Rect field(b.x() + 8, b.y() + (b.height() - 28) / 2, b.width() - 16 - (cancel ? 52 : 0), 28);
    fillRect(cr, field, Color::whiteColor(), 5);
    drawIcon(cr, Icon::Search, Rect(field.x() + 6, field.midY() - 7, 14, 14),
             Color::colorWithRGB255(142, 142, 147));
    const Rect text(field.x() + 26, field.y(), field.width() - 30, field.height());
    if (bar.text().empty()) {
        paint.text.drawLine(cr, bar.placeholder, font, Color::colorWithRGB255(142, 142, 147), text,
                            ui::TextAlignment::Left);
    } else {
        paint.text.drawLine(cr, bar.text(), font, Color::blackColor(), text, ui::TextAlignment::Left,
                            bar.isEditing());
    }
    if (bar.isEditing()) {
        const double w = bar.text().empty() ? 0 : std::min(paint.text.width(bar.text(), font), text.width());
        // The caret sits after the text's drawn width, capped at the text area, 18 points tall
        // around the middle.
        drawCaret(paint, text.x() + w + 1, text.midY() - 9, 18, tintOf(bar));
    }
    // The cancel title fills the width left to the right of the field, in the bar's tint.
    if (cancel) {
        paint.text.drawLine(cr, "取消", ui::Font::systemFontOfSize(16), tintOf(bar),
                            Rect(field.maxX(), b.y(), b.maxX() - field.maxX(), b.height()),
                            ui::TextAlignment::Center);
    }
}

void drawPageControl(const Paint& paint, ui::PageControl& control) {
    const long pages = control.numberOfPages();
    // Nothing is drawn for no pages, or for a single page when it should hide.
    if (pages <= 0 || (pages == 1 && control.hidesForSinglePage))
        return;
    const Rect b = control.bounds();
    const double spacing = 16;
    // Dots are 16 apart and centred as a row: 3 pages around a midX of 100 land at 84, 100 and
    // 116.
    const double x0 = b.midX() - spacing * static_cast<double>(pages - 1) / 2;
    for (long i = 0; i < pages; ++i) {
        const bool current = i == control.currentPage();
        // Without set tints, the current dot is white and the others are white at 35%.
        const Color color = current ? control.currentPageIndicatorTintColor.value_or(Color::whiteColor())
                                    : control.pageIndicatorTintColor.value_or(Color::colorWithWhite(1, 0.35));
        cairo_arc(paint.cr, x0 + spacing * static_cast<double>(i), b.midY(), 3.5, 0, 2 * M_PI);
        setColor(paint.cr, color);
        cairo_fill(paint.cr);
    }
}

void drawSpinner(const Paint& paint, const Rect& rect, const Color& color) {
    // The radius is half the smaller side; a zero or negative radius draws nothing.
    const double r = std::min(rect.width(), rect.height()) / 2;
    if (r <= 0)
        return;
    cairo_t* cr = paint.cr;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.5, r * 0.2));
    for (int i = 0; i < 12; ++i) {
        // Twelve spokes, 30° apart, starting at the top and running clockwise, each from half to
        // 0.9 of the radius.
        const double angle = -M_PI / 2 + i * M_PI / 6;
        cairo_move_to(cr, rect.midX() + std::cos(angle) * r * 0.5, rect.midY() + std::sin(angle) * r * 0.5);
        cairo_line_to(cr, rect.midX() + std::cos(angle) * r * 0.9, rect.midY() + std::sin(angle) * r * 0.9);
        // Opacity falls from 1 at the top spoke to 0.3125 at the eleventh, a still frame of the
        // turning wheel.
        setColor(cr, color, 0.25 + 0.75 * (1 - i / 12.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawActivityIndicator(const Paint& paint, ui::ActivityIndicatorView& spinner) {
    // A stopped spinner still draws when it is not set to hide when stopped.
    if (!spinner.isAnimating() && spinner.hidesWhenStopped())
        return;
    const Color color = spinner.color.value_or(
        spinner.style() == ui::ActivityIndicatorView::Style::Gray ? Color::grayColor() : Color::whiteColor());
    const Rect b = spinner.bounds();
    // WhiteLarge draws at 37 points; the other styles draw at 20, centred in the bounds.
    const double side = spinner.style() == ui::ActivityIndicatorView::Style::WhiteLarge ? 37 : 20;
    drawSpinner(paint, Rect(b.midX() - side / 2, b.midY() - side / 2, side, side), color);
}

void drawHud(const Paint& paint, ui::ProgressHud& hud) {
    if (!hud.isShowing())
        return;
    const Rect b = hud.bounds();
    const Rect label = hud.label()->frame();
    const bool hasText = !hud.labelText().empty();
    // Only the indeterminate mode has a spinner (37 points); other modes draw just the box.
    const double spinner = hud.mode() == ui::ProgressHud::Mode::Indeterminate ? 37 : 0;
    const double contentWidth = std::max(hasText ? label.width() : 0.0, spinner);
    const double contentHeight = spinner + (hasText ? label.height() + (spinner > 0 ? 8 : 0) : 0);
    // With text, the two (spinner + 8) / 2 shifts cancel, so the box is centred on the label's
    // middle. Without text, it is centred at the bounds' middle plus yOffset.
    const double centreY =
        hasText ? label.midY() - (spinner > 0 ? (spinner + 8) / 2 : 0) : b.midY() + hud.yOffset;
    // The box is never narrower than it is tall.
    const double w = std::max(contentWidth + 2 * hud.margin, contentHeight + 2 * hud.margin);
    const double h = contentHeight + 2 * hud.margin;
    const Rect box(b.midX() - w / 2, centreY - h / 2 + (hasText && spinner > 0 ? (spinner + 8) / 2 : 0), w,
                   h);
    // Without text the box is a square of side h: with a spinner and margin 20 this is 77 points.
    fillRect(paint.cr, hasText ? box : Rect(b.midX() - h / 2, centreY - h / 2, h, h),
             hud.color.value_or(Color::colorWithWhite(0, 0.8)), hud.cornerRadius);
    if (spinner > 0) {
        // With text, the spinner sits 8 points above the label's top.
        const double top = hasText ? label.y() - 8 - spinner : centreY - spinner / 2;
        drawSpinner(paint, Rect(b.midX() - spinner / 2, top, spinner, spinner), Color::whiteColor());
    }
}

/// A box radius of 10 points blurs as a Gaussian of about 10 points' deviation, reaching 30: the reach of
/// a phone's blur behind a bar, where a line of text under it becomes a soft smear.
constexpr double kBlurRadiusPoints = 10;

void drawVisualEffect(const Paint& paint, ui::VisualEffectView& view) {
    // What lies behind the view is blurred, then the style's tint is laid over it. The light style's tint
    // is thin white, so over a black bar it stays a dark grey under white text, as on the phone; extra
    // light and dark are dense.
    const double corner = view.layer().cornerRadius;
    // The blur radius is in device pixels: 10 points at 2× give 20.
    paint.backdrop.blurUnder(paint.cr, view.bounds(), corner,
                             static_cast<int>(std::lround(kBlurRadiusPoints * paint.scale)));
    Color color = Color::colorWithWhite(1, 0.3);
    if (view.blurStyle() == ui::VisualEffectView::BlurStyle::ExtraLight)
        color = Color::colorWithWhite(1, 0.85);
    else if (view.blurStyle() == ui::VisualEffectView::BlurStyle::Dark)
        color = Color::colorWithWhite(0.11, 0.75);
    fillRect(paint.cr, view.bounds(), color, corner);
}

void drawMap(const Paint& paint, platform::services::MapView& map) {
    // A plain street plan: the map service's tiles are not ours to draw.
    cairo_t* cr = paint.cr;
    const Rect b = map.bounds();
    fillRect(cr, b, Color::colorWithRGB255(242, 239, 233));
    cairo_save(cr);
    rectPath(cr, b);
    cairo_clip(cr);
    setColor(cr, Color::whiteColor());
    cairo_set_line_width(cr, 6);
    // Slanted white streets every 90 points across and every 80 down, clipped to the bounds; the
    // same bounds always give the same plan.
    for (double x = b.x() + 40; x < b.maxX(); x += 90) {
        cairo_move_to(cr, x, b.y());
        cairo_line_to(cr, x + 30, b.maxY());
    }
    for (double y = b.y() + 30; y < b.maxY(); y += 80) {
        cairo_move_to(cr, b.x(), y);
        cairo_line_to(cr, b.maxX(), y - 20);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The location dot is always drawn at the map's centre: a white disc of radius 7 under a blue
    // one of radius 5.
    if (map.showsUserLocation) {
        cairo_arc(cr, b.midX(), b.midY(), 7, 0, 2 * M_PI);
        setColor(cr, Color::whiteColor());
        cairo_fill(cr);
        cairo_arc(cr, b.midX(), b.midY(), 5, 0, 2 * M_PI);
        setColor(cr, systemBlue());
        cairo_fill(cr);
    }
}

/// The bar's own parts: its background (up under the status bar when it sits below it), the back
/// button, the plain items and the title. Custom views are its subviews and draw themselves.
void drawNavigationBarItems(const Paint& paint, ui::NavigationBar& bar) {
    cairo_t* cr = paint.cr;
    const Rect b = bar.bounds();
    const ui::NavigationItem* item = bar.topItem();
    // Items and the back button use the bar's own tint, not one inherited from superviews.
    const Color tint = bar.tintColor.value_or(systemBlue());
    const ui::Font itemFont =
        ui::BarButtonItem::appearance().titleFont.value_or(ui::Font::systemFontOfSize(17));
    // The chevron is 13×22 at the back frame's left. The title starts 19 points right of it, moved
    // by the appearance's adjustment, and is drawn only when non-empty and the frame is wider than
    // 30.
    if (auto back = bar.backButtonFrame()) {
        drawIcon(cr, Icon::ChevronLeft, Rect(back->x(), back->midY() - 11, 13, 22), tint);
        const ui::Point shift = ui::BarButtonItem::appearance().backButtonTitlePositionAdjustment;
        if (!bar.backTitle().empty() && back->width() > 30)
            paint.text.drawLine(
                cr, bar.backTitle(), ui::Font::systemFontOfSize(17), tint,
                Rect(back->x() + 19 + shift.x, back->y() + shift.y, back->width() - 19, back->height()),
                ui::TextAlignment::Left);
    }
    for (const auto& placed : bar.itemPlacements()) {
        const ui::BarButtonItem& barItem = *placed.item;
        const Color color = barItem.tintColor().value_or(tint);
        // A disabled item is drawn grey (0.6) whatever its tint.
        const Color shown = barItem.isEnabled() ? color : Color::colorWithWhite(0.6);
        if (barItem.kind() == ui::BarButtonItem::Kind::Title) {
            // Done items use the bold system font at the item font's size.
            const ui::Font font = barItem.style() == ui::BarButtonItem::Style::Done
                                      ? ui::Font::boldSystemFontOfSize(itemFont.pointSize)
                                      : itemFont;
            paint.text.drawLine(cr, barItem.title(), font, shown, placed.frame.insetBy(-2, 0),
                                ui::TextAlignment::Center);
        } else if (barItem.kind() == ui::BarButtonItem::Kind::Image) {
            // Image items take the image's own size, or 24×24 when it is unknown, centred in their
            // frame.
            ui::Size s = barItem.image() ? barItem.image()->size() : ui::Size{};
            if (s.width <= 0 || s.height <= 0)
                s = ui::Size{24, 24};
            drawImage(paint, barItem.image(),
                      Rect(placed.frame.midX() - s.width / 2, placed.frame.midY() - s.height / 2, s.width,
                           s.height),
                      ui::View::ContentMode::ScaleAspectFit, shown);
        }
    }
    // A title view, when set, replaces the text title; it is a subview and draws itself.
    if (item != nullptr && !item->titleView() && !item->title().empty()) {
        const ui::Font font = bar.titleFont.value_or(
            ui::NavigationBar::appearance().titleFont.value_or(ui::Font::boldSystemFontOfSize(17)));
        const Color color =
            bar.titleColor.value_or(ui::NavigationBar::appearance().titleColor.value_or(Color::blackColor()));
        const Rect title = bar.titleFrame();
        // The title gets 4 extra points on each side and the bar's full height.
        paint.text.drawLine(cr, item->title(), font, color,
                            Rect(title.x() - 4, b.y(), title.width() + 8, b.height()),
                            ui::TextAlignment::Center);
    }
}

void drawNavigationBarBackground(const Paint& paint, ui::NavigationBar& bar) {
    cairo_t* cr = paint.cr;
    const Rect b = bar.bounds();
    // A bar just below the status bar carries its background up under it, as on the phone.
    const double inWindow = bar.convertPointToView(b.origin, nullptr).y;
    // A bar whose top is more than 0 and at most 20.5 points below the window top carries its
    // background up that far: at y = 20 the filled area starts 20 higher and is 20 taller.
    const double up = inWindow > 0 && inWindow <= 20.5 ? inWindow : 0;
    const Rect area(b.x(), b.y() - up, b.width(), b.height() + up);
    // With no background image, the bar tint (or bar grey) is filled only when no background
    // colour is set, since paintView has already filled that colour.
    if (bar.backgroundImage) {
        drawStretchedImage(paint, bar.backgroundImage, area, Color::blackColor());
    } else if (!bar.backgroundColor()) {
        fillRect(cr, area, bar.barTintColor.value_or(kBarGrey), 0);
    }
    if (bar.overlayColor)
        fillRect(cr, area, *bar.overlayColor);
    // The hairline is drawn unless a shadow image of zero height is set, or an overlay colour
    // covers the bar.
    const bool hairline = !bar.shadowImage || imageSize(paint, bar.shadowImage).height > 0;
    if (hairline && !bar.overlayColor)
        render::hairline(paint, b.x(), b.maxX(), b.maxY(), kHairlineGrey);
}

void drawToolbar(const Paint& paint, ui::Toolbar& bar) {
    cairo_t* cr = paint.cr;
    const Rect b = bar.bounds();
    // Ground and hairline are both skipped when a background colour is set. The black style's
    // ground is white 0.1, and the hairline runs along the top edge.
    if (!bar.backgroundColor()) {
        const Color ground = bar.barTintColor.value_or(
            bar.barStyle == ui::Toolbar::BarStyle::Black ? Color::colorWithWhite(0.1) : kBarGrey);
        fillRect(cr, b, ground);
        render::hairline(paint, b.x(), b.maxX(), b.y(), kHairlineGrey);
    }
    const Color tint = tintOf(bar);
    for (const auto& item : bar.items()) {
        if (!item)
            continue;
        const Rect f = bar.frameOfItem(item.get());
        const Color color = item->tintColor().value_or(tint);
        if (item->kind() == ui::BarButtonItem::Kind::Title) {
            paint.text.drawLine(cr, item->title(), ui::Font::systemFontOfSize(17), color, f,
                                ui::TextAlignment::Center);
        } else if (item->kind() == ui::BarButtonItem::Kind::Image) {
            // Image items are always drawn at 24×24, centred in their frame, tinted with the
            // item's colour.
            drawImage(paint, item->image(), Rect(f.midX() - 12, f.midY() - 12, 24, 24),
                      ui::View::ContentMode::ScaleAspectFit, color);
        }
    }
}

void drawPicker(const Paint& paint, ui::PickerView& picker) {
    // The selected row of each column on a band across the middle, its neighbours above and below.
    cairo_t* cr = paint.cr;
    const Rect b = picker.bounds();
    const long columns = picker.numberOfComponents();
    if (columns <= 0)
        return;
    // Rows are 36 points tall; the selected one sits on a light band across the middle.
    const double rowHeight = 36;
    fillRect(cr, Rect(b.x(), b.midY() - rowHeight / 2, b.width(), rowHeight), Color::colorWithWhite(0.94));
    const double width = b.width() / static_cast<double>(columns);
    for (long c = 0; c < columns; ++c) {
        const long selected = picker.selectedRowInComponent(c);
        // Five rows per column are drawn: the selected one and two on each side. Rows before the
        // first, and rows with no title or view, are left out.
        for (long offset = -2; offset <= 2; ++offset) {
            const long row = selected + offset;
            auto title = row >= 0 ? picker.titleOfRow(row, c) : std::nullopt;
            // A row the delegate gave a view of its own shows that view's text.
            if (auto rowView = row >= 0 ? picker.viewOfRow(row, c) : nullptr)
                title = rowView->displayText();
            if (!title)
                continue;
            // Columns share the width equally; the row's offset places it above or below the band.
            const Rect cell(b.x() + width * static_cast<double>(c),
                            b.midY() - rowHeight / 2 + rowHeight * static_cast<double>(offset), width,
                            rowHeight);
            // The selected row is drawn in black at 20 pt; the others in grey (0.6) at 17 pt.
            paint.text.drawLine(cr, *title, ui::Font::systemFontOfSize(offset == 0 ? 20 : 17),
                                Color::colorWithWhite(offset == 0 ? 0 : 0.6), cell,
                                ui::TextAlignment::Center);
        }
    }
}

/// Section titles of a table, where no header or footer view stands, where they show (a plain table's
/// float over its cells).
void drawTableTitles(const Paint& paint, ui::TableView& table) {
    cairo_t* cr = paint.cr;
    // Grouped and plain tables differ in font, colour and placement.
    const bool grouped = table.style() == ui::TableView::Style::Grouped;
    for (long s = 0; s < table.numberOfSections(); ++s) {
        if (auto title = table.headerTitle(s); title && !title->empty() && !table.headerView(s)) {
            const Rect r = table.shownRectForHeaderInSection(s);
            // A plain table's header gets a grey ground that hides the cells it floats over.
            if (!grouped)
                fillRect(cr, r, kBarGrey);
            // A grouped header sits in a 20-point strip at the bottom of its rect; a plain one
            // fills the whole rect.
            paint.text.drawLine(
                cr, *title, ui::Font::systemFontOfSize(grouped ? 13 : 14),
                Color::colorWithRGB255(grouped ? 109 : 60, grouped ? 109 : 60, grouped ? 114 : 60),
                Rect(r.x() + 15, grouped ? r.maxY() - 22 : r.y(), r.width() - 30, grouped ? 20 : r.height()),
                ui::TextAlignment::Left);
        }
        if (auto title = table.footerTitle(s); title && !title->empty() && !table.footerView(s)) {
            const Rect r = table.shownRectForFooterInSection(s);
            // A footer title sits 4 points below the footer's top, in an 18-point strip.
            paint.text.drawLine(cr, *title, ui::Font::systemFontOfSize(13),
                                Color::colorWithRGB255(109, 109, 114),
                                Rect(r.x() + 15, r.y() + 4, r.width() - 30, 18), ui::TextAlignment::Left);
        }
    }
}

void drawTableSeparators(const Paint& paint, ui::TableView& table) {
    // Separators are drawn only for single-line style when a separator colour is set.
    if (table.separatorStyle != ui::TableView::SeparatorStyle::SingleLine || !table.separatorColor)
        return;
    const double width = table.bounds().width();
    // Floating section headers and footers lie over the rows, their lines included.
    std::vector<Rect> covers;
    // Only plain tables have floating headers and footers that can cover lines.
    if (table.style() == ui::TableView::Style::Plain) {
        for (long s = 0; s < table.numberOfSections(); ++s) {
            if (table.headerView(s) || table.headerTitle(s))
                covers.push_back(table.shownRectForHeaderInSection(s));
            if (table.footerView(s) || table.footerTitle(s))
                covers.push_back(table.shownRectForFooterInSection(s));
        }
    }
    for (long s = 0; s < table.numberOfSections(); ++s) {
        const long rows = table.numberOfRowsInSection(s);
        for (long r = 0; r < rows; ++r) {
            auto cell = table.cellForRowAtIndexPath(ui::IndexPath{s, r});
            if (!cell || !shows(*cell))
                continue;
            const Rect row = table.rectForRowAtIndexPath(ui::IndexPath{s, r});
            // Rows under one point tall, such as collapsed ones, get no line.
            if (row.height() < 1)
                continue;
            // The last row of a grouped section runs its line across the full width; every other
            // row uses its cell's separator inset.
            const ui::EdgeInsets inset = r + 1 == rows && table.style() == ui::TableView::Style::Grouped
                                             ? ui::EdgeInsets{}
                                             : cell->separatorInset;
            // The line lies one device pixel above the row's bottom edge.
            const double y = row.maxY() - 1 / paint.scale;
            if (std::any_of(covers.begin(), covers.end(),
                            [y](const Rect& c) { return c.height() > 0 && y >= c.minY() && y < c.maxY(); }))
                continue;
            render::hairline(paint, row.x() + inset.left, row.x() + width - inset.right, y,
                             *table.separatorColor);
        }
    }
}

void drawCellBelow(const Paint& paint, ui::TableViewCell& cell) {
    const Rect b = cell.bounds();
    // With no background colour, a cell gets a white ground (already filled by paintView
    // otherwise).
    if (!cell.backgroundColor())
        fillRect(paint.cr, b, Color::whiteColor());
    if (cell.backgroundView)
        paintDetached(paint, *cell.backgroundView, b.origin);
    // Selection or highlight covers the ground with the selected background view, or with a grey
    // fill, unless the selection style is None.
    if ((cell.isSelected() || cell.isHighlighted()) &&
        cell.selectionStyle != ui::TableViewCell::SelectionStyle::None) {
        if (cell.selectedBackgroundView)
            paintDetached(paint, *cell.selectedBackgroundView, b.origin);
        else
            fillRect(paint.cr, b, kSelectedCell);
    }
}

void drawCellAbove(const Paint& paint, ui::TableViewCell& cell) {
    const Rect b = cell.bounds();
    // A custom accessory view replaces the accessory type; it is placed at the right edge and
    // centred vertically.
    if (cell.accessoryView) {
        const Rect f = cell.accessoryView->frame();
        paintDetached(paint, *cell.accessoryView, ui::Point{b.maxX() - f.width(), b.midY() - f.height() / 2});
        return;
    }
    switch (cell.accessoryType) {
        case ui::TableViewCell::AccessoryType::DisclosureIndicator:
            drawIcon(paint.cr, Icon::ChevronRight, Rect(b.maxX() - 24, b.midY() - 7, 9, 14), kChevronGrey);
            break;
        case ui::TableViewCell::AccessoryType::Checkmark:
            drawIcon(paint.cr, Icon::Check, Rect(b.maxX() - 30, b.midY() - 8, 16, 16), tintOf(cell));
            break;
        case ui::TableViewCell::AccessoryType::DetailButton:
        case ui::TableViewCell::AccessoryType::DetailDisclosureButton:
            // Both detail types draw the same circled "i"; the disclosure variant adds no chevron.
            cairo_arc(paint.cr, b.maxX() - 22, b.midY(), 10, 0, 2 * M_PI);
            setColor(paint.cr, tintOf(cell));
            cairo_set_line_width(paint.cr, 1);
            cairo_stroke(paint.cr);
            paint.text.drawLine(paint.cr, "i", ui::Font::systemFontOfSize(14), tintOf(cell),
                                Rect(b.maxX() - 32, b.midY() - 10, 20, 20), ui::TextAlignment::Center);
            break;
        case ui::TableViewCell::AccessoryType::None:
            break;
    }
}

/// What a view draws itself, below its subviews.
void drawContent(const Paint& paint, ui::View& view) {
    // The first class that matches decides, so a view whose class derives from two of these draws
    // as the earlier one.
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        drawLabel(paint, *label);
    } else if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        drawButton(paint, *button);
    } else if (auto* image = dynamic_cast<ui::ImageView*>(&view)) {
        drawImageView(paint, *image);
    } else if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        drawTextField(paint, *field);
    } else if (auto* text = dynamic_cast<ui::TextView*>(&view)) {
        drawTextView(paint, *text);
    } else if (auto* search = dynamic_cast<ui::SearchBar*>(&view)) {
        drawSearchBar(paint, *search);
    } else if (auto* dots = dynamic_cast<ui::PageControl*>(&view)) {
        drawPageControl(paint, *dots);
    } else if (auto* spinner = dynamic_cast<ui::ActivityIndicatorView*>(&view)) {
        drawActivityIndicator(paint, *spinner);
    } else if (auto* hud = dynamic_cast<ui::ProgressHud*>(&view)) {
        drawHud(paint, *hud);
    } else if (auto* effect = dynamic_cast<ui::VisualEffectView*>(&view)) {
        drawVisualEffect(paint, *effect);
    } else if (auto* web = dynamic_cast<ui::WebView*>(&view)) {
        paintWebPage(paint, *web, web->bounds());
    } else if (auto* map = dynamic_cast<platform::services::MapView*>(&view)) {
        drawMap(paint, *map);
    } else if (auto* bar = dynamic_cast<ui::Toolbar*>(&view)) {
        drawToolbar(paint, *bar);
    } else if (auto* picker = dynamic_cast<ui::PickerView*>(&view)) {
        drawPicker(paint, *picker);
    } else if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) {
        drawCellBelow(paint, *cell);
    } else if (auto* item = dynamic_cast<ui::CollectionViewCell*>(&view)) {
        const Rect b = item->bounds();
        if (item->backgroundView)
            paintDetached(paint, *item->backgroundView, b.origin);
        if (item->isSelected() && item->selectedBackgroundView)
            paintDetached(paint, *item->selectedBackgroundView, b.origin);
    } else if (auto* table = dynamic_cast<ui::TableView*>(&view)) {
        // A table's ground is drawn only when it has neither a background colour nor a background
        // view.
        if (!table->backgroundColor() && !table->backgroundView)
            fillRect(
                paint.cr, table->bounds(),
                table->style() == ui::TableView::Style::Grouped ? kGroupedBackground : Color::whiteColor());
    }
}

/// A tab bar controller's view: the selected tab's view, then the tab bar over it, then what screens laid
/// over the whole (overlays, HUDs).
ui::TabBarController* tabHost(ui::View& view) {
    // Only the tab controller the screen chrome currently shows counts; any other one draws as a
    // plain view.
    auto* tabs = dynamic_cast<ui::TabBarController*>(view.owningResponder());
    return tabs != nullptr && tabs == ScreenChrome::shownTabBar() ? tabs : nullptr;
}

/// Room around a view's drawn extent for ink that leaves its box (a glyph's overhang, antialiasing).
constexpr double kGroupMarginPoints = 8;

/// Whether `view` draws only within its bounds by its class: a plain view, a label (its lines are cut to
/// its width and height), a blur view (it blurs and tints its bounds) or an image view whose picture fits
/// it by its mode.
bool drawsWithinBounds(const ui::View& view) {
    // A mask or a sublayer can draw outside the bounds, so either one rules the view out.
    if (view.layer().mask || !view.layer().sublayers.empty())
        return false;
    if (tabHost(const_cast<ui::View&>(view)) != nullptr)
        return false;  // the tab bar is drawn with it
    // typeid matches exact classes only, so a subclass of any of these returns false.
    if (typeid(view) == typeid(ui::View) || typeid(view) == typeid(ui::Label) ||
        typeid(view) == typeid(ui::VisualEffectView))
        return true;
    if (typeid(view) == typeid(ui::ImageView)) {
        const auto mode = view.contentMode;
        // Only these two modes keep the picture inside the bounds.
        return mode == ui::View::ContentMode::ScaleToFill || mode == ui::View::ContentMode::ScaleAspectFit;
    }
    return false;
}

/// What `view` and its subviews can draw on, in its bounds' coordinates, when that is known without
/// drawing; nothing otherwise (a transform, a class that may draw beyond its box, a layer of its own).
std::optional<Rect> drawnExtent(const ui::View& view) {
    const Rect b = view.bounds();
    // Without a clip, an unknown class ends the search.
    if (!view.clipsToBounds() && !drawsWithinBounds(view))
        return std::nullopt;
    // A clipping view with no mask and no sublayers can draw only within its bounds, whatever its
    // subviews do.
    if (view.clipsToBounds() && !view.layer().mask && view.layer().sublayers.empty())
        return b;
    double x0 = b.x(), y0 = b.y(), x1 = b.maxX(), y1 = b.maxY();
    for (const auto& sub : view.subviews()) {
        if (!sub || !shows(*sub))
            continue;
        // A transformed subview makes the extent unknown, as does any subview whose own extent is
        // unknown.
        if (!sub->layer().transform.isIdentity())
            return std::nullopt;
        const auto inner = drawnExtent(*sub);
        if (!inner)
            return std::nullopt;
        const Rect f = sub->frame();
        const Rect sb = sub->bounds();
        // The subview's extent is moved from its bounds into this view's coordinates through its
        // frame: frame y 20 with bounds y 30 turns 30–80 into 20–70.
        x0 = std::min(x0, inner->x() - sb.x() + f.x());
        y0 = std::min(y0, inner->y() - sb.y() + f.y());
        x1 = std::max(x1, inner->maxX() - sb.x() + f.x());
        y1 = std::max(y1, inner->maxY() - sb.y() + f.y());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

/// Starts the group a view at partial alpha is drawn into. Cairo sizes a group by the clip, so unbounded
/// it is a surface of the whole screen (4 MB at 750×1334) allocated, cleared and composited every frame;
/// where the view's drawing is known to stay in a box, the group is cut to that box.
void pushViewGroup(cairo_t* cr, const ui::View& view) {
    // An 8-point margin on each side: a 100×40 label gets a 116×56 group. An unknown extent leaves
    // the clip as it is.
    if (auto extent = drawnExtent(view)) {
        const double m = kGroupMarginPoints;
        cairo_rectangle(cr, extent->x() - m, extent->y() - m, extent->width() + 2 * m,
                        extent->height() + 2 * m);
        cairo_clip(cr);
    }
    cairo_push_group(cr);
}

}  // namespace

void paintDetached(const Paint& paint, ui::View& view, ui::Point origin) {
    const Rect f = view.frame();
    cairo_save(paint.cr);
    // paintView enters the layer at its position, so shifting by origin minus the frame origin
    // lands the view at `origin`: frame x 200 and origin 300 translate by 100.
    cairo_translate(paint.cr, origin.x - f.x(), origin.y - f.y());
    paintView(paint, view);
    cairo_restore(paint.cr);
}

void paintView(const Paint& paint, ui::View& view) {
    // An invisible view skips its whole subtree, borders and group included.
    if (!shows(view))
        return;
    cairo_t* cr = paint.cr;
    const ui::Layer& layer = view.layer();
    cairo_save(cr);
    enterLayer(cr, layer);
    auto* bar = dynamic_cast<ui::NavigationBar*>(&view);
    // The translation moves the whole bar, background and items alike, after its layer placement.
    if (bar != nullptr && bar->translationY != 0)
        cairo_translate(cr, 0, bar->translationY);
    // Partial alpha draws the view and its subviews into one group and composites it once at that
    // alpha.
    const bool group = view.alpha() < 0.999;
    if (group)
        pushViewGroup(cr, view);

    const Rect b = view.bounds();
    // Scroll views clip their content, as on the phone; so does the carousel, which pages like one.
    const bool clips = view.clipsToBounds() || dynamic_cast<ui::ScrollView*>(&view) != nullptr ||
                       dynamic_cast<ui::BannerCarousel*>(&view) != nullptr;
    // The mask clips first and the bounds clip intersects with it; both stay in force for
    // everything the view draws.
    if (layer.mask)
        clipToMask(cr, *layer.mask);
    if (clips) {
        rectPath(cr, b, layer.cornerRadius);
        cairo_clip(cr);
    }
    // The background colour is filled with the layer's corner radius, inside any clip.
    if (view.backgroundColor())
        fillRect(cr, b, *view.backgroundColor(), layer.cornerRadius);
    if (bar != nullptr)
        drawNavigationBarBackground(paint, *bar);
    // Free-standing layers lie under the view's own content and its subviews.
    for (const auto& sub : layer.sublayers) {
        if (sub)
            paintLayer(paint, *sub);
    }
    drawContent(paint, view);

    // elementsAlpha fades the bar's items, subviews and everything drawn up to the pop, but not
    // its background.
    const bool elementsGroup = bar != nullptr && bar->elementsAlpha < 0.999;
    if (elementsGroup)
        cairo_push_group(cr);
    if (bar != nullptr)
        drawNavigationBarItems(paint, *bar);
    auto* table = dynamic_cast<ui::TableView*>(&view);

    ui::TabBarController* tabs = tabHost(view);
    const auto& subviews = view.subviews();
    // A tab's view is only compared against, so the tab bar goes right after it; an unloaded tab's
    // view is never matched.
    const std::shared_ptr<ui::View> selectedTab =
        tabs != nullptr && tabs->selectedViewController() && tabs->selectedViewController()->isViewLoaded()
            ? tabs->selectedViewController()->view()
            : nullptr;
    bool tabBarDrawn = false;
    // The loop walks a copy, which keeps its views alive and their order fixed even if drawing
    // changes the subviews.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(subviews)) {
        if (!sub)
            continue;
        auto* scroll = dynamic_cast<ui::ScrollView*>(&view);
        // A table's or collection view's background view is shifted back by the scroll offset (the
        // bounds origin), so it stays fixed while the content moves.
        const bool fixedBackground =
            scroll != nullptr && ((table != nullptr && sub == table->backgroundView) ||
                                  (dynamic_cast<ui::CollectionView*>(scroll) != nullptr &&
                                   sub == static_cast<ui::CollectionView*>(scroll)->backgroundView));
        if (fixedBackground) {
            // A list's background view stays put while the content scrolls.
            cairo_save(cr);
            cairo_translate(cr, b.x(), b.y());
            paintView(paint, *sub);
            cairo_restore(cr);
        } else {
            paintView(paint, *sub);
        }
        // The tab bar is drawn once, right after the selected tab's view, so later subviews such
        // as overlays and HUDs lie over it. Its window frame is converted into this view's
        // coordinates.
        if (tabs != nullptr && sub == selectedTab && !tabBarDrawn) {
            if (auto frame = ScreenChrome::tabBarFrame()) {
                paintTabBar(paint, *tabs,
                            Rect(view.convertPointFromView(frame->origin, nullptr), frame->size));
                tabBarDrawn = true;
            }
        }
    }
    // Separators and section titles go over the cells, so floating headers hide the rows beneath
    // them.
    if (table != nullptr) {
        drawTableSeparators(paint, *table);
        drawTableTitles(paint, *table);
    }
    // Accessories are drawn over the cell's subviews.
    if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view))
        drawCellAbove(paint, *cell);
    if (elementsGroup) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, bar->elementsAlpha);
    }

    // The border lies over everything else in the view, inside its clip and group.
    if (layer.borderWidth > 0 && layer.borderColor)
        strokeRect(cr, b, *layer.borderColor, layer.borderWidth, layer.cornerRadius);
    // The group ends after the border, so the border fades with the view.
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view.alpha());
    }
    cairo_restore(cr);
}

}  // namespace platform::render
