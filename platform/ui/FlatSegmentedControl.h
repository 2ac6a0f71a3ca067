#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// One segment: its title and, optionally, the name of an icon drawn before it.
struct FlatSegmentItem {
    std::string title;
    std::string iconName;
};

/// A flat bar of equal segments, one selected. Unlike the platform's segmented control it reports every
/// tap, also a tap on the segment already selected (screens use that to flip a sort order). Each segment
/// is a button, so the driver taps it like any other; the selected one shows the selected colour.
class FlatSegmentedControl : public View {
  public:
    using Selection = std::function<void(long index)>;

    FlatSegmentedControl(const Rect& frame, std::vector<FlatSegmentItem> items, Selection selection);

    const std::vector<FlatSegmentItem>& items() const { return items_; }
    long selectedIndex() const { return selected_; }
    /// Selects a segment without reporting it (as code, not the shopper, does).
    void setSelectedIndex(long index);
    /// What a tap on segment `index` does: select it and report it. Out of range does nothing.
    void tapSegment(long index);
    const std::vector<std::shared_ptr<Button>>& segments() const { return segments_; }

    /// A pattern image tiled behind the segments (the border is the layer's).
    ImagePtr backgroundPattern;
    void setTextFont(const Font& font);
    void setTextColor(const Color& color);
    void setSelectedTextColor(const Color& color);

    void layoutSubviews() override;
    std::string className() const override { return "FlatSegmentedControl"; }

  private:
    void refresh();

    std::vector<FlatSegmentItem> items_;
    Selection selection_;
    long selected_ = 0;
    Font font_ = Font::systemFontOfSize(14);
    Color textColor_ = Color::blackColor();
    Color selectedTextColor_ = Color::blueColor();
    std::vector<std::shared_ptr<Button>> segments_;
};

}  // namespace platform::ui
