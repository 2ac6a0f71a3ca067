/*
 * Lays out a flash-sale countdown row and keeps its three time fields in step with a
 * `SeckillCountdown`. The constructor places the picture, the caption, the hour, minute and second
 * fields and a button covering the whole row. The countdown's tick callback writes each field, and
 * its end callback tells the weakly held delegate. `setActiveTimeArray` restarts the countdown
 * from the list's first item.
 */
#include "app/Home/IndexSeckillCell.h"

#include "app/Home/IndexSeckillCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

IndexSeckillCell::IndexSeckillCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)),
      countdown(
          [this](long long seconds) {
              // The callbacks are built before the constructor body creates the labels, so they
              // rely on the countdown not ticking during construction.
              hourLabel->setText(SeckillCountdown::hours(seconds));
              minLabel->setText(SeckillCountdown::minutes(seconds));
              secLabel->setText(SeckillCountdown::seconds(seconds));
          },
          [this] {
              // The delegate is held weakly, so an end that comes after the delegate is gone is
              // dropped.
              if (auto target = delegate.lock()) {
                  target->seckillIndexTimeOut();
              }
          }) {
    // The interface file's layout: the head picture across the row, the caption and the three fields
    // under it, the button over the whole row.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect(0, 0, width, 120));
    contentView().setFrame(bounds());
    headImg = ui::ImageView::create(Rect(0, 0, width, 80));
    timeRemainNameLabel = ui::Label::create(Rect(10, 88, 120, 20));
    timeRemainNameLabel->font = ui::Font::systemFontOfSize(13);
    // Each field is 20 wide; at x 140, 172 and 204 the fields sit 12 points apart.
    auto field = [](double x) {
        auto label = ui::Label::create(Rect(x, 89, 20, 18));
        label->font = ui::Font::systemFontOfSize(11);
        label->textAlignment = ui::TextAlignment::Center;
        label->setText("00");
        return label;
    };
    hourLabel = field(140);
    minLabel = field(172);
    secLabel = field(204);
    actionBtn = ui::Button::create(ui::Button::ButtonType::Custom, bounds());
    // Views added later lie on top, so the button, added last, covers the picture and labels.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headImg, timeRemainNameLabel, hourLabel, minLabel, secLabel, actionBtn}) {
        contentView().addSubview(view);
    }
}

IndexSeckillCell::~IndexSeckillCell() {
    countdown.stop();
}

void IndexSeckillCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    for (const auto& label : {hourLabel, minLabel, secLabel}) {
        label->setClipsToBounds(true);
    }
}

void IndexSeckillCell::setActiveTimeArray(const std::vector<std::shared_ptr<FloorCellData>>& items) {
    // An empty list or a null first item starts with no time instead of dereferencing the item;
    // items after the first are ignored.
    if (items.empty() || !items.front()) {
        countdown.startFromMilliseconds(std::nullopt);
        return;
    }
    countdown.start(*items.front());
}

}  // namespace vomo
