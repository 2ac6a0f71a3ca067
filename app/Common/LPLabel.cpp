/*
 * Keeps a hidden sublayer on the label and, at each layout, measures the text and places a 1-point
 * line across its width at the height strikeLineY gives. It then clips the line to the label's
 * bounds and fills the layer in the set colour or black. Setters for the flag, colour and text
 * only mark layout as needed, so the line catches up on the next pass.
 */
#include "app/Common/LPLabel.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::Rect;

std::shared_ptr<LPLabel> LPLabel::create(const Rect& frame) {
    return std::make_shared<LPLabel>(frame);
}

LPLabel::LPLabel(const Rect& frame, bool strikeThroughEnabled)
    : Label(frame),
      strikeThroughEnabled_(strikeThroughEnabled),
      strikeLayer_(std::make_shared<platform::ui::Layer>()) {
    strikeLayer_->hidden = true;
    layer().addSublayer(strikeLayer_);
}

void LPLabel::setStrikeThroughEnabled(bool enabled) {
    strikeThroughEnabled_ = enabled;
    setNeedsLayout();
}

void LPLabel::setStrikeThroughColor(std::optional<platform::ui::Color> color) {
    strikeThroughColor_ = color;
    setNeedsLayout();
}

void LPLabel::setText(std::string text) {
    Label::setText(std::move(text));
    // Without a new layout the line would keep the old text's width.
    setNeedsLayout();
}

double LPLabel::strikeLineY(double rectHeight, double /*textHeight*/) const {
    return rectHeight / 2;
}

void LPLabel::drawTextInRect(const Rect& rect) {
    const platform::ui::Size size = platform::ui::TextMetric::sizeOfText(text(), font);
    std::ostringstream log;
    log << logName() << " textSize:{" << size.width << ", " << size.height << "} rect:{{" << rect.x() << ", "
        << rect.y() << "}, {" << rect.width() << ", " << rect.height() << "}}";
    platform::foundation::logLine(log.str());
    // Turning the strike off clears the kept line and hides the layer; the text-size log above
    // still runs.
    if (!strikeThroughEnabled_) {
        strikeLine_.reset();
        strikeLayer_->hidden = true;
        return;
    }
    double x = 0;
    // With a 100-point rect and 60-point text, right alignment starts the line at 40, centre at
    // 20, and any other alignment at 0.
    if (textAlignment == platform::ui::TextAlignment::Right)
        x = rect.width() - size.width;
    else if (textAlignment == platform::ui::TextAlignment::Center)
        x = rect.width() / 2 - size.width / 2;
    strikeLine_ = Rect(x, strikeLineY(rect.height(), size.height), size.width, 1);
    // Filled as the phone fills it in the label's drawing: black unless a colour is set, within the label.
    const double left = std::max(strikeLine_->minX(), 0.0);
    const double right = std::min(strikeLine_->maxX(), bounds().width());
    const double top = std::max(strikeLine_->minY(), 0.0);
    const double bottom = std::min(strikeLine_->maxY(), bounds().height());
    // A line wholly outside the label clips to nothing and the layer hides.
    strikeLayer_->hidden = right <= left || bottom <= top;
    strikeLayer_->setFrame(Rect(left, top, std::max(right - left, 0.0), std::max(bottom - top, 0.0)));
    strikeLayer_->backgroundColor = strikeThroughColor_.value_or(platform::ui::Color::blackColor());
}

std::string LPLabel::describe() const {
    std::string out = Label::describe();
    if (strikeLine_)
        out += " struck";
    return out;
}

}  // namespace vomo
