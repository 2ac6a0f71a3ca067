/*
 * Builds a row of equal-width tab buttons, one per data-source title, with grey dividers, a grey
 * rule under the strip and an accent underline beneath the selected tab. Setting a new data source
 * asks it for the count and the titles and lays the buttons across the screen width. A tap selects
 * its button, slides the underline under it in 0.2 seconds and passes the button's tag, its index,
 * to the delegate.
 */
#include "app/Common/SimpleTab.h"

#include <string>

#include "app/Common/ScreenWidth.h"
#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

const Color kAccent = Color::colorWithRGB255(235, 90, 40);
const Color kDividerGrey = Color::colorWithWhite(0.9);
const Color kRuleGrey = Color::colorWithWhite(0.87);

}  // namespace

std::shared_ptr<SimpleTab> SimpleTab::create(const Rect& frame) {
    auto tab = std::make_shared<SimpleTab>(frame);
    tab->initWithFrame(frame);
    return tab;
}

SimpleTab::SimpleTab(const Rect& frame) : View(frame) {}

void SimpleTab::initWithFrame(const Rect& frame) {
    setBackgroundColor(Color::whiteColor());
    height = frame.height();
    // The rule sits at y = height, just below the strip.
    addRule(height, frame.width());
    currentSelectedIndex_ = 0;
}

void SimpleTab::awakeFromNib() {
    setBackgroundColor(Color::whiteColor());
    height = 44;
    addRule(44, screenWidth());
    currentSelectedIndex_ = 0;
}

void SimpleTab::addRule(double y, double width) {
    auto rule = View::create(Rect(0, y, width, 0.5));
    rule->setBackgroundColor(kRuleGrey);
    addSubview(rule);
}

void SimpleTab::setDataSource(SimpleTabDataSource* dataSource) {
    // Setting the same data source again returns before building, so no second set of tabs is
    // added.
    if (dataSource == dataSource_)
        return;
    dataSource_ = dataSource;
    if (dataSource_ == nullptr)
        return;
    // numOfItem keeps whatever count is given; for zero or a negative count no tabs are built.
    numOfItem = dataSource_->numberOfItemsInTab(*this).value_or(2);
    initItemsAndBottomLine(numOfItem);
}

void SimpleTab::initItemsAndBottomLine(long count) {
    if (count <= 0)
        return;
    // Widths come from the screen, not the frame: on a 375-point screen, three tabs are 125 wide
    // each.
    const double w = screenWidth() / static_cast<double>(count);
    for (long i = 0; i < count; ++i) {
        auto button =
            Button::create(Button::ButtonType::Custom, Rect(static_cast<double>(i) * w, 0, w, height));
        // The tag is the index later reported to the delegate.
        button->tag = i;
        const std::string title =
            dataSource_ ? dataSource_->titleForItemsAtIndex(*this, static_cast<unsigned long>(i)) : "";
        platform::foundation::logLine("SimpleTab title :" + title);
        button->setTitle(title, Control::Normal);
        button->titleLabel().font = platform::ui::Font::systemFontOfSize(16);
        button->setTitleColor(Color::blackColor(), Control::Normal);
        button->setTitleColor(kAccent, Control::Selected);
        button->addTarget(this, "itemClick:", Control::TouchUpInside,
                          [this](Control& sender) { itemClick(static_cast<Button&>(sender)); });
        // Only the first tab starts selected, matching currentSelectedIndex of 0.
        if (i == 0)
            button->setSelected(true);
        // Each divider stands at its tab's right edge, so the last one sits at the strip's right
        // end.
        auto divider = View::create(Rect(static_cast<double>(i + 1) * w, 0, 0.5, 44));
        divider->setBackgroundColor(kDividerGrey);
        addSubview(divider);
        addSubview(button);
    }
    // The underline starts under the first tab, 3 points high at the strip's bottom.
    bottomLine_ = View::create(Rect(0, height - 3, w, 3));
    bottomLine_->setBackgroundColor(kAccent);
    addSubview(bottomLine_);
}

void SimpleTab::itemClick(Button& button) {
    // Every button among the subviews is cleared; the dividers and the rule are plain views.
    for (const auto& subview : subviews()) {
        if (auto* other = dynamic_cast<Button*>(subview.get()))
            other->setSelected(false);
    }
    button.setSelected(true);
    const Rect target = button.frame();
    if (bottomLine_) {
        auto line = bottomLine_;
        View::animateWithDuration(0.2, [line, target] {
            const Rect f = line->frame();
            line->setFrame(Rect(target.x(), f.y(), target.width(), f.height()));
        });
    }
    // The selected index is recorded only when a delegate is set, and only after it has been told.
    if (delegate_ != nullptr) {
        const long index = button.tag;
        delegate_->didSelectItemAtIndex(*this, index);
        currentSelectedIndex_ = index;
    }
}

}  // namespace vomo
