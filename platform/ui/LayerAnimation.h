#pragma once

#include <string>
#include <vector>

namespace platform::ui {

/// A basic animation of one numeric layer property ("strokeEnd", "transform.rotation.z", "opacity"), as
/// recorded on a layer. Nothing is drawn; the record is what tests and the dump can observe.
///
/// A key-frame animation fills `values` and `keyTimes` (fractions of the duration) instead of the from and
/// to values; for the key path "transform" each value is a scale in x and y.
struct LayerAnimation {
    enum class FillMode { Removed, Forwards, Backwards, Both };

    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    double repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
    std::vector<double> values{};
    std::vector<double> keyTimes{};
    FillMode fillMode = FillMode::Removed;
    /// The timing curve as the cubic Bézier control points x1, y1, x2, y2; empty for the platform default.
    std::vector<double> timingControlPoints{};

    bool operator==(const LayerAnimation&) const = default;
};

}  // namespace platform::ui
