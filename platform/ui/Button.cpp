/*
 * Keeps per-state maps for title, title colour, image, background image and attributed title,
 * keyed by the control-state bitmask. Each setter stores or erases an entry and then calls
 * `refresh`, which pushes the resolved title, colour and image into the owned label and image
 * view. The enabled, selected and highlighted overrides refresh the same way. `lookUp` resolves a
 * value by trying the exact state, then each set part of it, then normal. The `...ForState`
 * getters read one exact entry with no fallback, and `sizeThatFits` measures the resolved title.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/TextMetric.h"

namespace platform::ui {

namespace {

// Passing nullopt erases the entry, so that state falls back again instead of keeping an empty
// value.
template <typename T>
void store(std::map<unsigned, T>& values, std::optional<T> value, unsigned state) {
    if (value) {
        values[state] = std::move(*value);
    } else {
        values.erase(state);
    }
}

void storeImage(std::map<unsigned, ImagePtr>& values, ImagePtr image, unsigned state) {
    if (image) {
        values[state] = std::move(image);
    } else {
        values.erase(state);
    }
}

}  // namespace

std::shared_ptr<Button> Button::create(ButtonType type, const Rect& frame) {
    return std::make_shared<Button>(type, frame);
}

Button::Button(ButtonType type, const Rect& frame)
    : Control(frame), type_(type), titleLabel_(Label::create()), imageView_(ImageView::create()) {
    // The title font defaults to 15 points for system buttons and 18 for custom buttons.
    titleLabel_->font = Font::systemFontOfSize(type == ButtonType::System ? 15 : 18);
    titleLabel_->lineBreakMode = LineBreakMode::TruncatingMiddle;
    if (type == ButtonType::System) {
        // Each type gets a normal title colour here, so `currentTitleColor` resolves even before
        // any setter runs.
        titleColors_[Normal] = Color::colorWithRed(0, 122.0 / 255, 1);
    } else {
        titleColors_[Normal] = Color::whiteColor();
    }
    // Refreshing here puts the default colour on the label from the start.
    refresh();
}

template <typename T>
std::optional<T> Button::lookUp(const std::map<unsigned, T>& values) const {
    // Example: in state selected|highlighted with only Highlighted and Normal set, the exact
    // lookup misses and Selected misses. Disabled is skipped because its bit is clear, and
    // Highlighted matches.
    const unsigned s = state();
    if (auto it = values.find(s); it != values.end())
        return it->second;
    // A combined state falls back to its parts: selected first, then disabled, then highlighted.
    for (unsigned part : {unsigned(Selected), unsigned(Disabled), unsigned(Highlighted)}) {
        if ((s & part) == 0)
            continue;
        if (auto it = values.find(part); it != values.end())
            return it->second;
    }
    if (auto it = values.find(Normal); it != values.end())
        return it->second;
    return std::nullopt;
}

void Button::refresh() {
    titleLabel_->setText(currentTitle());
    // When no colour resolves, the label keeps the colour it had.
    if (auto color = currentTitleColor())
        titleLabel_->textColor = *color;
    imageView_->setImage(currentImage());
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    store(titles_, std::move(title), state);
    refresh();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    store(titleColors_, color, state);
    refresh();
}

void Button::setImage(ImagePtr image, unsigned state) {
    storeImage(images_, std::move(image), state);
    refresh();
}

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
    storeImage(backgroundImages_, std::move(image), state);
    refresh();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    store(attributedTitles_, std::move(title), state);
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<Color> Button::titleColorForState(unsigned state) const {
    auto it = titleColors_.find(state);
    return it == titleColors_.end() ? std::nullopt : std::optional<Color>(it->second);
}

ImagePtr Button::imageForState(unsigned state) const {
    auto it = images_.find(state);
    return it == images_.end() ? nullptr : it->second;
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    auto it = backgroundImages_.find(state);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

std::string Button::currentTitle() const {
    // A resolved attributed title wins over a plain one. Example: attributed set for Normal and
    // plain set for Selected; when selected, the attributed lookup falls back to Normal and its
    // string is shown.
    if (auto attributed = lookUp(attributedTitles_))
        return attributed->string();
    return lookUp(titles_).value_or(std::string());
}

std::optional<Color> Button::currentTitleColor() const {
    return lookUp(titleColors_);
}

ImagePtr Button::currentImage() const {
    return lookUp(images_).value_or(nullptr);
}

ImagePtr Button::currentBackgroundImage() const {
    return lookUp(backgroundImages_).value_or(nullptr);
}

std::optional<AttributedString> Button::currentAttributedTitle() const {
    return lookUp(attributedTitles_);
}

void Button::setEnabled(bool enabled) {
    // The base class changes the state first so that `refresh` resolves against the new state.
    Control::setEnabled(enabled);
    refresh();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refresh();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    refresh();
}

Size Button::sizeThatFits(Size) const {
    const std::string title = currentTitle();
    const Font& font = titleLabel_->font;
    // Text and image sit side by side: the widths add and the height is the larger of the two.
    // Example: title 60×18, image 20×20 and insets of 5 on every side give 90×30.
    Size text = title.empty() ? Size{} : TextMetric::sizeOfText(title, font);
    Size image = currentImage() ? currentImage()->size() : Size{};
    // A background image is measured only when no foreground image resolves.
    if (!currentImage() && currentBackgroundImage())
        image = currentBackgroundImage()->size();
    return Size{text.width + image.width + contentEdgeInsets.left + contentEdgeInsets.right,
                std::max(text.height, image.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

std::string Button::describe() const {
    // The output reads like `Button "OK" [img] selected disabled`, with each tag added only when
    // it applies.
    std::string out = className() + " \"" + currentTitle() + "\"";
    if (auto image = currentImage())
        out += " [" + image->describe() + "]";
    if (isSelected())
        out += " selected";
    if (!isEnabled())
        out += " disabled";
    return out;
}

}  // namespace platform::ui
