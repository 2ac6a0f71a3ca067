#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

/// The settings of a collection's flow layout: items of a size, placed in lines (rows when scrolling
/// vertically, columns when scrolling horizontally) from the section's inset, with at least the
/// inter-item spacing between items of a line and the line spacing between lines. A line is filled from
/// its start; the room left at its end stays empty. The delegate may give sizes, insets and spacings
/// per item or section.
struct CollectionViewFlowLayout {
    enum class ScrollDirection { Vertical, Horizontal };

    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    /// Height (vertical) or width (horizontal) of each section's header and footer; zero for none.
    Size headerReferenceSize;
    Size footerReferenceSize;
};

}  // namespace platform::ui
