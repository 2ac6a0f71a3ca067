#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A read-only text. Setting the text drops any attributed text; setting an attributed text sets the
/// text to its characters. Fitting uses the text metric (TextMetric.h): one line unless `numberOfLines`
/// allows more, then wrapped at the width it is asked to fit.
class Label : public View {
  public:
    static std::shared_ptr<Label> create(const Rect& frame = {});
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    virtual void setAttributedText(std::optional<AttributedString> text);

    Font font = Font::systemFontOfSize(17);
    Color textColor = Color::blackColor();
    std::optional<Color> highlightedTextColor;
    TextAlignment textAlignment = TextAlignment::Natural;
    /// 0 means as many lines as the text needs.
    long numberOfLines = 1;
    LineBreakMode lineBreakMode = LineBreakMode::TruncatingTail;
    bool highlighted = false;
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;

    /// The size of the text within `size` by the text metric.
    Size sizeThatFits(Size size) const override;
    /// The rectangle the text is drawn in within `bounds` (subclasses with insets change it).
    virtual Rect textRectForBounds(const Rect& bounds, long numberOfLines) const;

    std::string className() const override { return "Label"; }
    std::string displayText() const override { return text_; }
    std::string describe() const override;

  private:
    std::string text_;
    std::optional<AttributedString> attributedText_;
};

}  // namespace platform::ui
