#pragma once

#include <memory>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

namespace vomo {

/// A scroll view that leaves a rightward drag from its left edge (while it shows its start) to the
/// navigation controller's swipe back.
class BWCustomScrollView : public platform::ui::ScrollView, public platform::ui::GestureRecognizerDelegate {
  public:
    static std::shared_ptr<BWCustomScrollView> create(const platform::ui::Rect& frame);
    explicit BWCustomScrollView(const platform::ui::Rect& frame = {});
    ~BWCustomScrollView() override;

    /// Stored only.
    bool otherGestureRecognizerSimultaneously = false;

    /// Whether `recognizer` is this view's own pan, starting a rightward drag less than 40 points from
    /// the left edge while the content shows its start.
    bool panBack(platform::ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(platform::ui::GestureRecognizer& recognizer,
                                                            platform::ui::GestureRecognizer& other) override;

    std::string className() const override { return "BWCustomScrollView"; }
};

}  // namespace vomo
