#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

/// A blurred backdrop (the light or dark blur behind bars). Content goes into `contentView`, which
/// always fills it.
class VisualEffectView : public View {
  public:
    enum class BlurStyle { ExtraLight, Light, Dark };

    static std::shared_ptr<VisualEffectView> create(BlurStyle style, const Rect& frame = {});
    explicit VisualEffectView(BlurStyle style, const Rect& frame = {});

    BlurStyle blurStyle() const { return style_; }
    View& contentView() { return *contentView_; }

    void layoutSubviews() override { contentView_->setFrame(bounds()); }
    std::string className() const override { return "VisualEffectView"; }
    std::string describe() const override;

  private:
    BlurStyle style_;
    std::shared_ptr<View> contentView_;
};

}  // namespace platform::ui
