/*
 * Scrolls a label's text that is wider than its bounds. On each main loop frame, the offset grows
 * by the elapsed time times the speed. restartLabel clears the offset and the pass count, and
 * starts the timer only when the text overflows. step wraps the offset by one pass (text width
 * plus gap) and stops after repeatCount passes.
 */
#include "platform/ui/MarqueeLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/MainLoop.h"
#include "platform/ui/TextMetric.h"

namespace platform::ui {

std::shared_ptr<MarqueeLabel> MarqueeLabel::create(const Rect& frame) {
    return std::make_shared<MarqueeLabel>(frame);
}

MarqueeLabel::MarqueeLabel(const Rect& frame) : Label(frame) {}

// Invalidating the loop's timer ends the frame callbacks, which hold a raw this.
MarqueeLabel::~MarqueeLabel() {
    stop();
}

void MarqueeLabel::setText(std::string text) {
    Label::setText(std::move(text));
    restartLabel();
}

void MarqueeLabel::setSpeed(int speed) {
    speed_ = std::clamp(speed, -2, 3);
}

double MarqueeLabel::pointsPerSecond() const {
    // Speed 0 gives 30 points per second, 3 gives 240 and −2 gives 7.5.
    return 30.0 * std::pow(2.0, speed_);
}

void MarqueeLabel::restartLabel() {
    ++restarts_;
    stop();
    offset_ = 0;
    passes_ = 0;
    if (TextMetric::widthOfText(text(), font) <= bounds().width()) {
        return;
    }
    lastStep_ = foundation::MainLoop::main().now();
    // The loop keeps the timer; invalidating it in the destructor ends the call-backs with the label.
    timer_ = foundation::MainLoop::main().addFrameCallback([this] { step(); });
}

void MarqueeLabel::step() {
    const double now = foundation::MainLoop::main().now();
    offset_ += (now - lastStep_) * pointsPerSecond();
    lastStep_ = now;
    const double pass = TextMetric::widthOfText(text(), font) + gap;
    // This is a loop because a long gap between frames can cover several passes. With text 100
    // wide and a gap of 20, an offset of 250 leaves 10 after two passes.
    while (offset_ >= pass) {
        offset_ -= pass;
        ++passes_;
        if (repeatCount > 0 && passes_ >= repeatCount) {
            offset_ = 0;
            stop();
            return;
        }
    }
}

void MarqueeLabel::stop() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

}  // namespace platform::ui
