#pragma once

#include <string>

namespace platform::ui {

/// A basic animation of one numeric layer property ("strokeEnd", "transform.rotation.z", "opacity"), as
/// recorded on a layer. Nothing is drawn; the record is what tests and the dump can observe.
struct LayerAnimation {
    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    double repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;

    bool operator==(const LayerAnimation&) const = default;
};

}  // namespace platform::ui
