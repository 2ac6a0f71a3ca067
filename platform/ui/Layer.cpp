/*
 * Derives a layer's frame from its bounds size, position, anchor point and transform, and keeps
 * its sublayers and its animations by key. setFrame ignores the transform, so frame() returns what
 * was set only while the transform is the identity.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

namespace platform::ui {

Rect Layer::frame() const {
    const double w = bounds.width();
    const double h = bounds.height();
    if (transform.isIdentity()) {
        // A 100×40 layer with anchor (0.5,0.5) at position (60,30) has the frame (10,10,100,40).
        return Rect(position.x - anchorPoint.x * w, position.y - anchorPoint.y * h, w, h);
    }
    // Corners relative to the anchor, transformed, then placed at the position.
    const double left = -anchorPoint.x * w;
    const double top = -anchorPoint.y * h;
    const Point corners[] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
    // The extremes are seeded from the first corner (i == 0), so the zero start values never win.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const Point p = transform.apply(corners[i]);
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    // The corners were taken about the anchor, so the box is shifted by position. A 90° rotation
    // of a 100×40 layer gives a 40×100 box.
    return Rect(position.x + minX, position.y + minY, maxX - minX, maxY - minY);
}

void Layer::setFrame(const Rect& frame) {
    bounds.size = frame.size;
    position = Point{frame.x() + anchorPoint.x * frame.width(), frame.y() + anchorPoint.y * frame.height()};
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    if (!layer || layer.get() == this)
        return;
    // Removing the layer first means that adding a sublayer already present moves it to the end,
    // rather than holding it twice.
    removeSublayer(layer.get());
    sublayers.push_back(std::move(layer));
}

void Layer::removeSublayer(const Layer* layer) {
    std::erase_if(sublayers, [layer](const std::shared_ptr<Layer>& l) { return l.get() == layer; });
}

void Layer::addAnimation(const LayerAnimation& animation, const std::string& key) {
    animations_[key] = animation;
}

const LayerAnimation* Layer::animationForKey(const std::string& key) const {
    auto found = animations_.find(key);
    return found == animations_.end() ? nullptr : &found->second;
}

void Layer::removeAnimationForKey(const std::string& key) {
    animations_.erase(key);
}

void Layer::removeAllAnimations() {
    animations_.clear();
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, animation] : animations_)
        keys.push_back(key);
    return keys;
}

}  // namespace platform::ui
