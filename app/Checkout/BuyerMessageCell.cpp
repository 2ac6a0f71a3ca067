/*
 * A 44-point, screen-wide, unselectable table cell with a fixed label and a text field for an
 * optional buyer message. registerPrototype lets a table create these cells by reuse identifier.
 * awakeFromNib subscribes to the field's text changes, and textFieldEditChanged trims the text to
 * at most kMaxLength UTF-16 units.
 */
#include "app/Checkout/BuyerMessageCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8Text.h"

namespace vomo {

using platform::ui::Rect;

BuyerMessageCell::BuyerMessageCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    auto title = platform::ui::Label::create(Rect{10, 12, 70, 20});
    title->font = platform::ui::Font::systemFontOfSize(14);
    title->setText("买家留言:");
    buyerMsgTF = platform::ui::TextField::create(Rect{85, 7, width - 95, 30});
    buyerMsgTF->font = platform::ui::Font::systemFontOfSize(14);
    buyerMsgTF->placeholder = "选填，可填写您的特殊要求";
    buyerMsgTF->accessibilityLabel = "买家留言";
    // The tag lets other code find the message field inside the cell.
    buyerMsgTF->tag = kMessageTag;
    contentView().addSubview(title);
    contentView().addSubview(buyerMsgTF);
}

void BuyerMessageCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<BuyerMessageCell>(); });
}

void BuyerMessageCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The guard keeps a single observer even if awakeFromNib runs again.
    if (observer_.isActive()) {
        return;
    }
    observer_ = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        platform::ui::TextField::TextDidChangeNotification, buyerMsgTF.get(),
        [this](const auto&) { textFieldEditChanged(); });
}

void BuyerMessageCell::textFieldEditChanged() {
    const std::string& text = buyerMsgTF->text();
    // Length is counted in UTF-16 units, not bytes. Longer text is cut back to its first
    // kMaxLength units.
    if (platform::ui::Utf8Text::utf16Length(text) > kMaxLength) {
        buyerMsgTF->setText(platform::ui::Utf8Text::prefixUtf16(text, kMaxLength));
    }
}

}  // namespace vomo
