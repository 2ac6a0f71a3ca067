/*
 * Keeps a placeholder label behind a text view's text and fades it according to whether the text
 * is empty. drawRect builds the label lazily, the first time a layout pass finds a placeholder,
 * and tags it 999. textChanged finds it by that tag and runs on each text-change notification and
 * after each setText.
 */
#include "app/Common/UIPlaceHolderTextView.h"

#include <utility>

#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<UIPlaceHolderTextView> UIPlaceHolderTextView::create(const Rect& frame) {
    return std::make_shared<UIPlaceHolderTextView>(frame);
}

UIPlaceHolderTextView::UIPlaceHolderTextView(const Rect& frame) : TextView(frame) {
    placeholder_.clear();
    placeholderColor_ = Color::lightGrayColor();
    observe();
}

UIPlaceHolderTextView::~UIPlaceHolderTextView() {
    // Removing the token stops notifications from reaching the captured this after destruction.
    observer_.remove();
}

void UIPlaceHolderTextView::awakeFromNib() {
    if (!placeholderColor_)
        placeholderColor_ = Color::lightGrayColor();
    // Subscribes only when the constructor's subscription is not active, so awaking adds no second
    // observer.
    if (!observer_.isActive())
        observe();
}

void UIPlaceHolderTextView::observe() {
    // A null object means notifications from every text view reach this view and re-check its
    // placeholder.
    observer_ = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        TextDidChangeNotification, nullptr, [this](const auto&) { textChanged(); });
}

void UIPlaceHolderTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsLayout();
}

void UIPlaceHolderTextView::setPlaceholderColor(std::optional<Color> color) {
    placeholderColor_ = color;
    setNeedsLayout();
}

void UIPlaceHolderTextView::setText(std::string text) {
    TextView::setText(std::move(text));
    textChanged();
}

void UIPlaceHolderTextView::textChanged() {
    if (placeholder_.empty())
        return;
    View* label = viewWithTag(kPlaceholderTag);
    // The check against this skips a lookup that lands on the view itself.
    if (label == nullptr || label == this)
        return;
    const double alpha = text().empty() ? 1 : 0;
    View::animateWithDuration(0.25, [label, alpha] { label->setAlpha(alpha); });
}

void UIPlaceHolderTextView::drawRect(const Rect&) {
    if (!placeholder_.empty()) {
        if (!placeHolderLabel_) {
            placeHolderLabel_ = platform::ui::Label::create(Rect(8, 8, bounds().width() - 16, 0));
            placeHolderLabel_->lineBreakMode = platform::ui::LineBreakMode::WordWrapping;
            placeHolderLabel_->numberOfLines = 0;
            placeHolderLabel_->font = font;
            placeHolderLabel_->setBackgroundColor(Color::clearColor());
            placeHolderLabel_->textColor = placeholderColor_.value_or(Color::lightGrayColor());
            // The label starts invisible; the last line here or textChanged raises it.
            placeHolderLabel_->setAlpha(0);
            placeHolderLabel_->tag = kPlaceholderTag;
            addSubview(placeHolderLabel_);
        }
        placeHolderLabel_->setText(placeholder_);
        placeHolderLabel_->sizeToFit();
        // Sent to the back so the typed text draws over it.
        sendSubviewToBack(placeHolderLabel_.get());
    }
    if (text().empty() && !placeholder_.empty() && placeHolderLabel_)
        placeHolderLabel_->setAlpha(1);
}

}  // namespace vomo
