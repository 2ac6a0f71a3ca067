/*
 * Builds the payment-service rows from one fixed table that pairs each reuse identifier with its
 * title, detail text and icon image name. The constructor lays out the views of the entry matching
 * its identifier. registerPrototypes registers one factory per entry, so the table view makes each
 * row with its own identifier.
 */
#include "app/Checkout/PayServiceCell.h"

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

struct Service {
    const char* identifier;
    const char* title;
    const char* detail;
    const char* icon;
};

// These are the identifiers registerPrototypes registers, so every registered row finds its entry.
const Service kServices[] = {
    {PayServiceCell::kWeChatIdentifier, "微信支付", "推荐安装微信5.0及以上版本的用户使用", "微信支付图标"},
    {PayServiceCell::kAlipayIdentifier, "支付宝支付", "推荐有支付宝账号的用户使用", "支付宝图标"},
    {PayServiceCell::kUnionPayIdentifier, "银联支付", "支持储蓄卡和信用卡", "银联图标"},
};

}  // namespace

PayServiceCell::PayServiceCell(const std::string& identifier)
    : TableViewCell(Style::Default, identifier), className_(identifier) {
    // The row spans the main screen's width and is 57 points tall; both labels start at x 60 and
    // end 40 points short of the right edge, e.g. 60 to 335 on a 375-wide screen.
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 57});
    accessoryType = AccessoryType::DisclosureIndicator;
    for (const auto& service : kServices) {
        // An identifier with no entry gets an empty row with only the disclosure indicator.
        if (identifier != service.identifier) {
            continue;
        }
        auto icon = platform::ui::ImageView::create(Rect{15, 12, 33, 33});
        icon->setImage(platform::ui::Image::imageNamed(service.icon));
        auto title = platform::ui::Label::create(Rect{60, 9, width - 100, 20});
        title->font = platform::ui::Font::systemFontOfSize(15);
        title->setText(service.title);
        auto detail = platform::ui::Label::create(Rect{60, 30, width - 100, 18});
        detail->font = platform::ui::Font::systemFontOfSize(12);
        detail->textColor = Color::grayColor();
        detail->setText(service.detail);
        contentView().addSubview(icon);
        contentView().addSubview(title);
        contentView().addSubview(detail);
    }
}

void PayServiceCell::registerPrototypes(platform::ui::TableView& tableView) {
    for (const auto& service : kServices) {
        tableView.registerPrototype(service.identifier, [](const std::string& identifier) {
            return std::make_shared<PayServiceCell>(identifier);
        });
    }
}

}  // namespace vomo
