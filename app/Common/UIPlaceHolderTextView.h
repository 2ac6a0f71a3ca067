#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
class Label;
}

namespace vomo {

/// A text view that shows a grey placeholder while it is empty; the placeholder fades out in 0.25
/// seconds when text appears and back in when it is all deleted. It follows the text-did-change
/// notification of every text view (as the platform posts it) until it goes.
///
/// The placeholder label is made by the first drawing that has a placeholder; the headless platform
/// draws on each layout pass.
class UIPlaceHolderTextView : public platform::ui::TextView {
  public:
    static constexpr long kPlaceholderTag = 999;

    static std::shared_ptr<UIPlaceHolderTextView> create(const platform::ui::Rect& frame);
    explicit UIPlaceHolderTextView(const platform::ui::Rect& frame = {});
    ~UIPlaceHolderTextView() override;
    void awakeFromNib() override;

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const std::optional<platform::ui::Color>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<platform::ui::Color> color);
    const std::shared_ptr<platform::ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }

    void setText(std::string text) override;
    /// Fades the placeholder out when there is text, in when there is none.
    void textChanged();
    void drawRect(const platform::ui::Rect& rect);

    void layoutSubviews() override { drawRect(bounds()); }
    std::string className() const override { return "UIPlaceHolderTextView"; }

  private:
    void observe();

    std::string placeholder_;
    std::optional<platform::ui::Color> placeholderColor_;
    std::shared_ptr<platform::ui::Label> placeHolderLabel_;
    platform::foundation::NotificationCenter::Token observer_;
};

}  // namespace vomo
