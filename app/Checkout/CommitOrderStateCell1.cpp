/*
 * Builds the notice row of the commit result page in code. A success icon and a bold title share
 * one line, and below them a red two-line label is filled with the payment remark or hidden by
 * CommitOrderState.
 */
#include "app/Checkout/CommitOrderStateCell1.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

CommitOrderStateCell1::CommitOrderStateCell1() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // The cell is screen-wide and 100 tall, the height the result page gives section 0.
    setFrame(Rect{0, 0, width, 100});
    selectionStyle = SelectionStyle::None;
    auto icon = platform::ui::ImageView::create(Rect{20, 20, 30, 30});
    icon->setImage(platform::ui::Image::imageNamed("提交成功"));
    // The labels run from x 60 to 20 points short of the right edge, because width - 80 starting
    // at 60 ends at width - 20.
    auto title = platform::ui::Label::create(Rect{60, 20, width - 80, 30});
    title->font = platform::ui::Font::boldSystemFontOfSize(17);
    title->setText("订单提交成功");
    alertSeckillLbl = platform::ui::Label::create(Rect{60, 55, width - 80, 36});
    alertSeckillLbl->font = platform::ui::Font::systemFontOfSize(13);
    alertSeckillLbl->textColor = Color::redColor();
    alertSeckillLbl->numberOfLines = 2;
    contentView().addSubview(icon);
    contentView().addSubview(title);
    contentView().addSubview(alertSeckillLbl);
}

void CommitOrderStateCell1::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<CommitOrderStateCell1>(); });
}

}  // namespace vomo
