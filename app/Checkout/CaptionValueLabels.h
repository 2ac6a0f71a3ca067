#pragma once

#include <memory>

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace vomo {

/// How the commit result and payment pages show a field on one line: a dark grey 14-point caption 15
/// points from the left, and its 14-point value right after it, 15 points short of the right edge.
struct CaptionValueLabels {
    std::shared_ptr<platform::ui::Label> caption;
    std::shared_ptr<platform::ui::Label> value;

    /// Makes both labels at `top`, the caption `captionWidth` wide, and adds them to `content`, which is
    /// `rowWidth` wide.
    static CaptionValueLabels addTo(platform::ui::View& content, double top, double captionWidth,
                                    double rowWidth);
};

}  // namespace vomo
