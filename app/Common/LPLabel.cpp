#include "app/Common/LPLabel.h"

#include <sstream>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::Rect;

std::shared_ptr<LPLabel> LPLabel::create(const Rect& frame) {
    return std::make_shared<LPLabel>(frame);
}

LPLabel::LPLabel(const Rect& frame, bool strikeThroughEnabled)
    : Label(frame), strikeThroughEnabled_(strikeThroughEnabled) {}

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
    if (!strikeThroughEnabled_) {
        strikeLine_.reset();
        return;
    }
    double x = 0;
    if (textAlignment == platform::ui::TextAlignment::Right)
        x = rect.width() - size.width;
    else if (textAlignment == platform::ui::TextAlignment::Center)
        x = rect.width() / 2 - size.width / 2;
    strikeLine_ = Rect(x, strikeLineY(rect.height(), size.height), size.width, 1);
}

std::string LPLabel::describe() const {
    std::string out = Label::describe();
    if (strikeLine_)
        out += " struck";
    return out;
}

}  // namespace vomo
