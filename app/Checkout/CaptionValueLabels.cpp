/*
 * Builds the caption and value label pair for one line of a result page and adds both to the given
 * view, with the value label starting where the caption ends.
 */
#include "app/Checkout/CaptionValueLabels.h"

#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;

CaptionValueLabels CaptionValueLabels::addTo(ui::View& content, double top, double captionWidth,
                                             double rowWidth) {
    constexpr double kMargin = 15;
    constexpr double kHeight = 20;
    CaptionValueLabels labels;
    labels.caption = ui::Label::create(ui::Rect{kMargin, top, captionWidth, kHeight});
    labels.caption->font = ui::Font::systemFontOfSize(14);
    labels.caption->textColor = ui::Color::darkGrayColor();
    // With an 80-point caption on a 375-point row, the value starts at x 95 and is 375 - 95 - 15 =
    // 265 wide.
    const double valueX = kMargin + captionWidth;
    labels.value = ui::Label::create(ui::Rect{valueX, top, rowWidth - valueX - kMargin, kHeight});
    labels.value->font = ui::Font::systemFontOfSize(14);
    content.addSubview(labels.caption);
    content.addSubview(labels.value);
    return labels;
}

}  // namespace vomo
