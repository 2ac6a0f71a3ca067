/*
 * Builds and fills a date row of the option picker. The constructor makes three hidden buttons,
 * each tagged by its place. `setDataArray` shows one button per date and draws the date matching
 * the options' "serviceData" in red. A tap maps the button's tag back to its date and reports it
 * to the delegate, held weakly; the destructor detaches the buttons' targets.
 */
#include "app/Checkout/LifeServiceDateCell.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Checkout/LifeServiceDateCellDelegate.h"
#include "app/Checkout/SupportServiceTime.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

LifeServiceDateCell::LifeServiceDateCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double screenWidth = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, screenWidth, 55});
    selectionStyle = SelectionStyle::None;
    // The screen width minus four 10-point gaps, split into three. On a 375-wide screen each
    // button is about 111.67 wide, at x 10, 131.67 and 253.33, leaving 10 on the right.
    const double width = (screenWidth - 40) / 3;
    for (std::size_t i = 0; i < kDatesPerRow; ++i) {
        auto button = Button::create(Button::ButtonType::Custom,
                                     Rect{10 + static_cast<double>(i) * (width + 10), 10, width, 35});
        // `btnClick` turns the tag back into the index into `dataArray_`, so tags must stay
        // consecutive from `kFirstButtonTag`.
        button->tag = kFirstButtonTag + static_cast<long>(i);
        button->setHidden(true);
        button->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
        button->setTitleColor(Color::blackColor(), Control::Normal);
        button->layer().borderColor = Color::colorWithRGB255(238, 238, 238);
        button->layer().borderWidth = 2;
        button->layer().cornerRadius = 4;
        button->layer().masksToBounds = true;
        // The closure holds a raw `this`; the destructor removes this target, so no tap reaches a
        // destroyed cell.
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
        contentView().addSubview(button);
        buttons_[i] = std::move(button);
    }
}

LifeServiceDateCell::~LifeServiceDateCell() {
    for (const auto& button : buttons_) {
        button->removeTarget(this);
    }
}

void LifeServiceDateCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<LifeServiceDateCell>(); });
}

// Takes the list by value and cuts it to three before storing. The row draws only from the stored
// list, so the row's date order is the caller's.
void LifeServiceDateCell::setDataArray(std::vector<std::shared_ptr<SupportServiceTime>> dates) {
    if (dates.size() > kDatesPerRow) {
        dates.resize(kDatesPerRow);
    }
    dataArray_ = std::move(dates);
    // With no options dictionary, `chosen` is the absent value and no button is drawn red.
    const nlohmann::json& chosen =
        dic ? platform::foundation::valueForKey(*dic, "serviceData") : platform::foundation::absentValue();
    for (std::size_t i = 0; i < kDatesPerRow; ++i) {
        Button& button = *buttons_[i];
        // A reused row that shows fewer dates than before hides the places it no longer fills.
        if (i >= dataArray_.size() || !dataArray_[i]) {
            button.setHidden(true);
            continue;
        }
        const auto& text = dataArray_[i]->serviceDateText;
        button.setHidden(false);
        button.setTitle(text, Control::Normal);
        // A date with no text is never the chosen one.
        const bool isChosen = text && platform::foundation::textEquals(chosen, *text);
        button.setTitleColor(isChosen ? Color::redColor() : Color::blackColor(), Control::Normal);
        button.layer().borderColor = isChosen ? Color::redColor() : Color::colorWithRGB255(238, 238, 238);
    }
}

void LifeServiceDateCell::btnClick(Button& sender) {
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    // Example: a tap on the button tagged 3001 gives index 1, the second date.
    const long index = sender.tag - kFirstButtonTag;
    // Rejects a tag outside the stored dates or a null record, so a stale or foreign button
    // reports nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= dataArray_.size() || !dataArray_[index]) {
        return;
    }
    // The delegate may refill this row; keep the record alive for the call.
    auto date = dataArray_[static_cast<std::size_t>(index)];
    target->lifeServiceDateCellBtnClick(*date);
}

}  // namespace vomo
