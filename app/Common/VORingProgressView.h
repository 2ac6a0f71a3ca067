#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::ui {
class AttributedString;
class GradientLayer;
class ShapeLayer;
}  // namespace platform::ui

namespace vomo {

/// A progress view that outlines a short text and traces that outline in a second colour as progress
/// runs from 0 to 1. The view is square: it takes the smaller side of the frame it is given and stays
/// centred where that frame was. A ring around the text exists only once `setupRingAnimationLayer` ran;
/// until then progress shows on the text alone. Owned by whoever adds it to a view.
///
/// Paths are kept as their bounding boxes, as the headless platform's shape layers keep them.
class VORingProgressView : public platform::ui::View {
  public:
    static constexpr const char* kRingAnimationKey = "VORingProgressRingAnimationKey";
    static constexpr const char* kTextAnimationKey = "VORingProgressTextAnimationKey";

    /// 20 × 20 at the origin, traced in the brand red over white 0.9.
    static std::shared_ptr<VORingProgressView> create();
    /// Traced in red over white 0.95.
    static std::shared_ptr<VORingProgressView> create(const platform::ui::Rect& frame);
    static std::shared_ptr<VORingProgressView> ringProgressVIewWithFrame(
        const platform::ui::Rect& frame, const platform::ui::Color& lineColor,
        const platform::ui::Color& lineBgColor);

    VORingProgressView(const platform::ui::Rect& frame, const platform::ui::Color& lineColor,
                       const platform::ui::Color& lineBgColor);

    double lineWidth = 0;
    platform::ui::Color lineColor;
    platform::ui::Color lineBgColor;

    const std::string& centerText() const { return centerText_; }
    /// Stores the text only: the outline already drawn keeps the text it was drawn for.
    void setCenterText(std::string text) { centerText_ = std::move(text); }

    const std::vector<platform::ui::Color>& gradientColors() const { return gradientColors_; }
    void setGradientColors(std::vector<platform::ui::Color> colors);

    double progress() const { return progress_; }
    /// Limits `progress` to 0...1; a new value animates the tracing there, the same value does nothing.
    void setProgress(double progress);

    double animationDuration() const { return animationDuration_; }
    /// Durations below 0.2 seconds become 0.2.
    void setAnimationDuration(double duration);

    /// Starts one "strokeEnd" animation on the traced layers, from the present progress to `progress`,
    /// replacing the one that runs.
    void animateToProgress(float progress);
    /// Sets how far the traced layers are stroked, without an implicit animation.
    void updatePath(float progress);
    void stopAnimation();

    /// The colours as the platform's layers take them, in order.
    static std::vector<platform::ui::Color> gradientColorArrayWithColor(
        const std::vector<platform::ui::Color>& colors);
    /// The outline of `text` laid out on one line, upright in view coordinates, as its bounding box: each
    /// glyph takes its advance in width and its font's size in height. The direction of the outline
    /// (`reversed`) does not show in a bounding box.
    static platform::ui::Rect pathRefFromText(const platform::ui::AttributedString& text, bool reversed);

    /// The ring's circle: inside a square as wide as the view, `lineWidth` in from its edge.
    platform::ui::Rect layoutPath() const;
    void setupTextAnimationLayer();
    void setupRingAnimationLayer();

    std::shared_ptr<platform::ui::ShapeLayer> textBgLayer;
    std::shared_ptr<platform::ui::ShapeLayer> textAnimLayer;
    std::shared_ptr<platform::ui::ShapeLayer> ringBgLayer;
    std::shared_ptr<platform::ui::ShapeLayer> ringAnimLayer;
    std::shared_ptr<platform::ui::GradientLayer> ringMaskLayer;
    std::shared_ptr<platform::ui::Layer> ringLayer;

    std::string className() const override { return "VORingProgressView"; }

  private:
    std::string centerText_ = "青禾商城";
    std::vector<platform::ui::Color> gradientColors_;
    double progress_ = 0;
    double animationDuration_ = 0.2;
};

}  // namespace vomo
