/*
 * Builds the layers of a square progress view: two stroked outlines of the centre text and, on
 * request, a ring of a faint circle plus a traced circle that masks a diagonal gradient.
 * setProgress clamps the value, animates strokeEnd on the traced layers from the old value, then
 * sets it so they rest where the animation ends. Sizes follow the view's side: the line is a tenth
 * of it and the text font a fifth.
 */
#include "app/Common/VORingProgressView.h"

#include <algorithm>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/Utf8Text.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::ShapeLayer;

namespace {
// The shortest animation allowed, and also the starting duration.
constexpr double kMinimumDuration = 0.2;
}

std::shared_ptr<VORingProgressView> VORingProgressView::create() {
    return ringProgressVIewWithFrame(Rect(0, 0, 20, 20), Color::colorWithRGB255(231, 18, 30),
                                     Color::colorWithWhite(0.9));
}

std::shared_ptr<VORingProgressView> VORingProgressView::create(const Rect& frame) {
    return ringProgressVIewWithFrame(frame, Color::redColor(), Color::colorWithWhite(0.95));
}

std::shared_ptr<VORingProgressView> VORingProgressView::ringProgressVIewWithFrame(const Rect& frame,
                                                                                  const Color& lineColor,
                                                                                  const Color& lineBgColor) {
    return std::make_shared<VORingProgressView>(frame, lineColor, lineBgColor);
}

VORingProgressView::VORingProgressView(const Rect& frame, const Color& lineColor, const Color& lineBgColor)
    : View(frame), lineColor(lineColor), lineBgColor(lineBgColor) {
    // A 100 × 60 frame becomes a 60 × 60 square with a 6-point line, centred where the frame's
    // centre was.
    const double side = std::min(frame.width(), frame.height());
    lineWidth = side / 10;
    const platform::ui::Point centre{frame.midX(), frame.midY()};
    setBounds(Rect(0, 0, side, side));
    setCenter(centre);
    // The text layers read the bounds and lineWidth set just above. No ring exists yet, so
    // updatePath(0) reaches only the text.
    setupTextAnimationLayer();
    animationDuration_ = kMinimumDuration;
    updatePath(0);
}

void VORingProgressView::setGradientColors(std::vector<Color> colors) {
    gradientColors_ = std::move(colors);
    if (ringMaskLayer) {
        // Without a ring the colours are only stored; setupRingAnimationLayer builds its gradient
        // from its own three colours.
        ringMaskLayer->colors = gradientColorArrayWithColor(gradientColors_);
    }
}

void VORingProgressView::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    // Comparison is after clamping: 1.5 becomes 1, so setting 1.5 after 1 does nothing.
    if (progress == progress_) {
        return;
    }
    // animateToProgress reads the old progress_ as its start before storing the new one;
    // updatePath then gives the layers that value to keep.
    animateToProgress(static_cast<float>(progress));
    updatePath(static_cast<float>(progress));
    progress_ = progress;
}

void VORingProgressView::setAnimationDuration(double duration) {
    animationDuration_ = std::max(duration, kMinimumDuration);
}

void VORingProgressView::animateToProgress(float progress) {
    stopAnimation();
    platform::ui::LayerAnimation animation;
    animation.keyPath = "strokeEnd";
    animation.duration = animationDuration_;
    animation.fromValue = progress_;
    animation.toValue = progress;
    if (ringAnimLayer) {
        ringAnimLayer->addAnimation(animation, kRingAnimationKey);
    }
    if (textAnimLayer) {
        textAnimLayer->addAnimation(animation, kTextAnimationKey);
    }
    progress_ = progress;
}

void VORingProgressView::updatePath(float progress) {
    // Layers of the headless platform have no implicit animations, so the value is simply set.
    if (ringAnimLayer) {
        ringAnimLayer->strokeEnd = progress;
    }
    if (textAnimLayer) {
        textAnimLayer->strokeEnd = progress;
    }
}

void VORingProgressView::stopAnimation() {
    if (ringAnimLayer) {
        ringAnimLayer->removeAnimationForKey(kRingAnimationKey);
    }
    if (textAnimLayer) {
        textAnimLayer->removeAnimationForKey(kTextAnimationKey);
    }
}

std::vector<Color> VORingProgressView::gradientColorArrayWithColor(const std::vector<Color>& colors) {
    return colors;
}

Rect VORingProgressView::pathRefFromText(const platform::ui::AttributedString& text, bool /*reversed*/) {
    double width = 0;
    double height = 0;
    std::size_t at = 0;  // UTF-16 position, as the attributes count
    // Walks code points but moves `at` by UTF-16 units, since the fonts are keyed that way: a code
    // point above 0xFFFF moves it by 2.
    for (char32_t c : platform::ui::Utf8Text::codePoints(text.string())) {
        const double size = text.fontAt(at).value_or(platform::ui::Font{}).pointSize;
        width += platform::ui::TextMetric::advance(c, size);
        height = std::max(height, size);
        at += c > 0xFFFF ? 2 : 1;
    }
    // Turned upside down and moved down by its height, the outline stands upright from the origin.
    return Rect(0, 0, width, height);
}

Rect VORingProgressView::layoutPath() const {
    const double width = frame().width();
    // For a 60-wide view with a 6-point line, the radius is 24, so the circle is 48 across at (6,
    // 6).
    const double radius = width / 2 - lineWidth;
    return Rect(width / 2 - radius, width / 2 - radius, radius * 2, radius * 2);
}

void VORingProgressView::setupTextAnimationLayer() {
    platform::ui::AttributedString text(centerText_);
    // The font is a fifth of the side: 12 points in a 60-point square.
    text.addFont(platform::ui::Font::systemFontOfSize(bounds().width() * 0.2), {0, text.length()});
    const Rect path = pathRefFromText(text, true);
    const Rect own = layer().bounds;
    auto makeLayer = [&](const Color& stroke) {
        auto shape = std::make_shared<ShapeLayer>();
        shape->bounds = own;
        // The position is the bounds' far corner less the text box's centre. For a 48 × 12 box in
        // a 60-point view, that is (36, 54).
        shape->position = platform::ui::Point{own.maxX() - path.midX(), own.maxY() - path.midY()};
        shape->pathBounds = path;
        shape->fillColor = Color::clearColor();
        shape->strokeColor = stroke;
        shape->lineWidth = lineWidth * 0.125;
        layer().addSublayer(shape);
        return shape;
    };
    // The traced layer is added second, so it lies over the background outline.
    textBgLayer = makeLayer(lineBgColor);
    textAnimLayer = makeLayer(lineColor);
}

void VORingProgressView::setupRingAnimationLayer() {
    const Rect circle = layoutPath();
    auto makeRing = [&](const Color& stroke) {
        auto ring = std::make_shared<ShapeLayer>();
        ring->setFrame(bounds());
        ring->pathBounds = circle;
        ring->pathCornerRadius = circle.width() / 2;
        ring->fillColor = Color::clearColor();
        ring->strokeColor = stroke;
        ring->lineWidth = lineWidth;
        return ring;
    };
    ringBgLayer = makeRing(lineBgColor.colorWithAlphaComponent(0.2));
    layer().addSublayer(ringBgLayer);

    ringAnimLayer = makeRing(lineColor);
    ringAnimLayer->lineCap = ShapeLayer::LineCap::Round;
    // Starts at the present progress, so a ring added late matches the text.
    ringAnimLayer->strokeEnd = progress_;

    ringMaskLayer = std::make_shared<platform::ui::GradientLayer>();
    ringMaskLayer->setFrame(bounds());
    ringMaskLayer->colors = gradientColorArrayWithColor({lineBgColor, lineColor, lineBgColor});
    ringMaskLayer->locations = {0, 0.5, 1};
    ringMaskLayer->startPoint = {0, 0};
    ringMaskLayer->endPoint = {1, 1};
    // The traced ring is the gradient's mask, not a sublayer, so the gradient shows only along its
    // stroked part. Only ringBgLayer and ringLayer join the view's layer.
    ringMaskLayer->mask = ringAnimLayer;

    ringLayer = std::make_shared<platform::ui::Layer>();
    ringLayer->setFrame(bounds());
    ringLayer->addSublayer(ringMaskLayer);
    layer().addSublayer(ringLayer);
}

}  // namespace vomo
