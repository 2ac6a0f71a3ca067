#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/Label.h"

namespace platform::ui {

/// A one-line label whose text, when wider than the label, scrolls from right to left and starts over.
/// The scroll runs on the main loop's frame call-backs while the text does not fit; `scrollOffset` is how
/// far it has moved. The speed setting picks the pace: 30 · 2^speed points per second, so −1 (the
/// slowest the app uses) is 15 points per second; settings are kept within −2..3. A repeat count of 0
/// scrolls without end, n stops after n passes. Owned by its superview; its timer stops with it.
class MarqueeLabel : public Label {
  public:
    static std::shared_ptr<MarqueeLabel> create(const Rect& frame = {});
    explicit MarqueeLabel(const Rect& frame = {});
    ~MarqueeLabel() override;

    /// Sets the text and starts scrolling it from the beginning.
    void setText(std::string text) override;
    /// Starts the scroll over from the beginning.
    void restartLabel();
    int restartCount() const { return restarts_; }

    void setSpeed(int speed);
    int speed() const { return speed_; }
    double pointsPerSecond() const;
    int repeatCount = 0;

    /// How far the text has moved left, in points (0 while it fits).
    double scrollOffset() const { return offset_; }
    /// Whether the text is moving now.
    bool isScrolling() const { return timer_ && timer_->isValid(); }
    /// Room between the end of the text and its next start.
    double gap = 20;

    std::string className() const override { return "MarqueeLabel"; }

  private:
    void step();
    void stop();

    int speed_ = 0;
    int restarts_ = 0;
    int passes_ = 0;
    double offset_ = 0;
    double lastStep_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace platform::ui
