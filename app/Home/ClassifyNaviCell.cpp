/*
 * Builds a grid of category buttons, each an icon with a title below, inside a table cell. The
 * columns come from the entry count, and each button's frame is computed from its index and the
 * screen width. Each button is tagged with its index plus `kFirstButtonTag`, and a tap is passed
 * to the weakly held delegate. `setDataArray` adds buttons without removing any earlier ones.
 */
#include "app/Home/ClassifyNaviCell.h"

#include <algorithm>
#include <utility>

#include "app/Home/ClassifyNaviCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

namespace {

constexpr double kNaviButtonWidth = 50;
constexpr double kNaviButtonHeight = 65;
constexpr double kNaviLineHeight = 82;

}  // namespace

ClassifyNaviCell::ClassifyNaviCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {}

// Five or six entries go three to a line, so they split into two balanced lines; any other count
// gives at most four columns, for example 7 gives 4 and 0 gives 0.
long ClassifyNaviCell::columnsFor(std::size_t count) {
    if (count == 5 || count == 6) {
        return 3;
    }
    return static_cast<long>(std::min<std::size_t>(count, 4));
}

ui::Rect ClassifyNaviCell::buttonFrame(std::size_t index, std::size_t count, double screenWidth) {
    // The lower bound of 1 keeps a count of zero from dividing by zero.
    const long columns = std::max(1L, columnsFor(count));
    const auto column = static_cast<double>(static_cast<long>(index) % columns);
    const auto line = static_cast<double>(1 + static_cast<long>(index) / columns);
    const auto a = static_cast<double>(columns);
    // For example, four entries on a 320-point screen give each column 80 points, with the button
    // centred at x = 15 + 80·column. The first line starts at y = 82 − 65 = 17, and each further
    // line is 82 points lower.
    return ui::Rect{(screenWidth - kNaviButtonWidth * a) / (2 * a) + column * screenWidth / a,
                    kNaviLineHeight * line - 65, kNaviButtonWidth, kNaviButtonHeight};
}

void ClassifyNaviCell::setDataArray(std::vector<ClassifyNaviModel> entries) {
    dataArray = std::move(entries);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    for (std::size_t i = 0; i < dataArray.size(); ++i) {
        const auto& entry = dataArray[i];
        auto button =
            ui::Button::create(ui::Button::ButtonType::Custom, buttonFrame(i, dataArray.size(), width));
        // The delegate recovers the entry's index as the tag minus this base.
        button->tag = kFirstButtonTag + static_cast<long>(i);
        button->accessibilityLabel = entry.mTitle.value_or("");
        auto icon = ui::ImageView::create(ui::Rect{0, 0, kNaviButtonWidth, kNaviButtonWidth});
        // A missing picture address is passed as an empty string, and a missing title shows as
        // empty text.
        icon->setImageWithURL(entry.picUrl.value_or(""));
        icon->layer().cornerRadius = 20;
        icon->setClipsToBounds(true);
        button->addSubview(icon);
        auto title = ui::Label::create(ui::Rect{0, 54, kNaviButtonWidth, 15});
        title->setText(entry.mTitle.value_or(""));
        title->font = ui::Font::systemFontOfSize(12);
        title->textColor = ui::Color::blackColor();
        title->textAlignment = ui::TextAlignment::Center;
        button->addSubview(title);
        // The action captures a raw `this`; the cell owns the button through its content view.
        button->addTarget(this, "btnClick:", ui::Control::TouchUpInside, [this](ui::Control& sender) {
            if (auto* pressed = dynamic_cast<ui::Button*>(&sender)) {
                btnClick(*pressed);
            }
        });
        contentView().addSubview(button);
    }
}

void ClassifyNaviCell::btnClick(ui::Button& sender) {
    // If the delegate is gone, the tap is dropped.
    if (auto target = delegate.lock()) {
        target->classifyNaviCellBtnClick(sender);
    }
}

}  // namespace vomo
