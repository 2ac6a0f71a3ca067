#pragma once

namespace platform::ui {

/// The adjustable part of a layout constraint: its constant, which screens change in code (an offset, a
/// width). The view that holds the constraint reads it when it lays out its subviews, so a change shows
/// after `setNeedsLayout`.
struct LayoutConstraint {
    double constant = 0;
};

}  // namespace platform::ui
