/*
 * FlatSegmentedControl builds one button per item in its constructor. Each button's tap goes to
 * tapSegment, which stores the index, restyles every button through refresh and then calls the
 * selection callback. setSelectedIndex does the same without the callback. The font and colour
 * setters also call refresh, so style changes reach every segment at once.
 */
#include "platform/ui/FlatSegmentedControl.h"

namespace platform::ui {

FlatSegmentedControl::FlatSegmentedControl(const Rect& frame, std::vector<FlatSegmentItem> items,
                                           Selection selection)
    : View(frame), items_(std::move(items)), selection_(std::move(selection)) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = Button::create();
        button->setTitle(items_[i].title, Control::Normal);
        if (!items_[i].iconName.empty()) {
            button->setImage(Image::imageNamed(items_[i].iconName), Control::Normal);
        }
        // The index is captured per button, so each closure reports its own segment; `this` is
        // captured raw because the buttons are the view's subviews.
        button->addTarget(this, "segmentTapped:", Control::TouchUpInside,
                          [this, index = static_cast<long>(i)](Control&) { tapSegment(index); });
        addSubview(button);
        segments_.push_back(button);
    }
    // Lays out once here so the segments have frames before any later layout pass.
    layoutSubviews();
    refresh();
}

void FlatSegmentedControl::setSelectedIndex(long index) {
    if (index < 0 || index >= static_cast<long>(segments_.size())) {
        return;
    }
    // A valid index is stored and restyled but not reported; an invalid one keeps the old
    // selection.
    selected_ = index;
    refresh();
}

void FlatSegmentedControl::tapSegment(long index) {
    if (index < 0 || index >= static_cast<long>(segments_.size())) {
        return;
    }
    selected_ = index;
    refresh();
    // An empty callback is skipped, but the selection and styling still change.
    if (selection_) {
        selection_(index);
    }
}

void FlatSegmentedControl::setTextFont(const Font& font) {
    font_ = font;
    refresh();
}

void FlatSegmentedControl::setTextColor(const Color& color) {
    textColor_ = color;
    refresh();
}

void FlatSegmentedControl::setSelectedTextColor(const Color& color) {
    selectedTextColor_ = color;
    refresh();
}

void FlatSegmentedControl::layoutSubviews() {
    if (segments_.empty()) {
        return;
    }
    // A 300-wide bar with 3 segments gives segments 100 wide at x 0, 100 and 200.
    const double width = bounds().width() / static_cast<double>(segments_.size());
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        segments_[i]->setFrame(Rect(width * static_cast<double>(i), 0, width, bounds().height()));
    }
}

void FlatSegmentedControl::refresh() {
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const bool selected = static_cast<long>(i) == selected_;
        segments_[i]->setSelected(selected);
        segments_[i]->titleLabel().font = font_;
        // The selected segment gets the selected colour in the Normal state too, so it shows even
        // where the button draws its normal title.
        segments_[i]->setTitleColor(selected ? selectedTextColor_ : textColor_, Control::Normal);
        segments_[i]->setTitleColor(selectedTextColor_, Control::Selected);
    }
}

}  // namespace platform::ui
