/*
 * Applies the back end's goods and cart replies to a screen's cart bar, which it reaches by tags
 * on the toolbar view rather than by references, so each helper gives up quietly when the toolbar
 * or a tagged view is missing or of another type. handle sets the bar and the error view,
 * styleAddButton sets the add button's look, and hasSessionCookies reads the archived cookies as
 * the login test before an add to cart.
 */
#include "app/Shop/GoodsCartReply.h"

#include <nlohmann/json.hpp>

#include "app/Common/BaseViewController.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Models/GoodsModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/CookieArchive.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;

namespace {

// The add button found by its tag; null when there is no toolbar or the tagged view is not a
// button.
ui::Button* addButton(ui::View* toolbar) {
    return toolbar ? dynamic_cast<ui::Button*>(toolbar->viewWithTag(GoodsCartToolbar::kAddToCartTag))
                   : nullptr;
}

ui::Label* toolbarLabel(ui::View* toolbar, long tag) {
    return toolbar ? dynamic_cast<ui::Label*>(toolbar->viewWithTag(tag)) : nullptr;
}

// Greyed and disabled; the title is left to the caller.
void greyOut(ui::Button& add) {
    add.setBackgroundColor(Color::lightGrayColor());
    add.layer().borderColor = Color::lightGrayColor();
    add.setEnabled(false);
}

}  // namespace

void GoodsCartReply::handle(BaseViewController& screen, ui::View* toolbar, const nlohmann::json& reply,
                            const std::optional<foundation::Error>& error, const ShowError& showError) {
    auto* add = addButton(toolbar);
    // Each error view also hides the add button, so a failed or empty reply leaves nothing to add.
    const auto showErrorView = [&](long status, const std::string& button, const std::string& message) {
        showError(status, button, message);
        if (add != nullptr) {
            add->setHidden(true);
        }
    };
    // Each reply starts from the same state, with the old error view hidden and the add button
    // shown, which the branches below may undo.
    if (screen.errorTipView) {
        screen.errorTipView->setHidden(true);
    }
    if (add != nullptr) {
        add->setHidden(false);
    }
    const auto& code = foundation::valueForKey(reply, "code");
    // The checks run in this order and the first match returns, so a code-1 reply never reaches
    // the code-0 branch.
    if (reply.is_object() && foundation::integerValue(code) == 1) {
        for (long tag : {GoodsCartToolbar::kBadgeTag, GoodsCartToolbar::kPriceTag}) {
            if (auto* label = toolbarLabel(toolbar, tag)) {
                label->setHidden(true);
            }
        }
        showErrorView(BaseViewController::kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        screen.modalToLogin(&screen);
        return;
    }
    // Here the code is compared as text, unlike the integer checks around it.
    if (reply.is_object() && foundation::textEquals(code, "-1")) {
        showErrorView(BaseViewController::kErrorNothingHere, "重新加载",
                      foundation::textForKey(reply, "msg"));
        return;
    }
    if (reply.is_object() && foundation::integerValue(code) == 0 && foundation::hasKey(reply, "obj")) {
        const auto& obj = foundation::valueForKey(reply, "obj");
        // Both {} and [] count as empty; any other value goes on to the total check.
        if ((obj.is_object() || obj.is_array()) && obj.empty()) {
            showErrorView(BaseViewController::kErrorNothingHere, "重新加载", "没有数据");
            return;
        }
        if (foundation::hasKey(obj, "priceTotalApp")) {
            if (auto* price = toolbarLabel(toolbar, GoodsCartToolbar::kPriceTag)) {
                price->setHidden(false);
                price->setText("¥" + foundation::textForKey(obj, "priceTotalApp"));
            }
            if (auto* badge = toolbarLabel(toolbar, GoodsCartToolbar::kBadgeTag)) {
                badge->setHidden(false);
                badge->setText(foundation::textForKey(obj, "prodQuantityApp"));
            }
        }
        // A code-0 reply returns here whether or not the total was found.
        return;
    }
    // Only a reply that is not an object, such as no reply at all, shows the load-failed view.
    if (!reply.is_object()) {
        showErrorView(BaseViewController::kErrorLoadFailed, "重新加载",
                      error ? error->localizedDescription() : std::string());
    }
}

void GoodsCartReply::styleAddButton(ui::View* toolbar, const GoodsModel& goods) {
    auto* add = addButton(toolbar);
    if (add == nullptr) {
        return;
    }
    // A missing stock is read as the empty text.
    if (foundation::integerValue(goods.stock.value_or("")) < 1) {
        greyOut(*add);
    } else {
        const Color red = Color::colorWithRed(1.0, 0.35, 0.3);
        add->setBackgroundColor(red);
        add->layer().borderColor = red;
        add->setEnabled(true);
        add->setTitle("加入购物车", Control::Normal);
    }
    // Runs after the stock check, so these states override an in-stock red button, greying it and
    // retitling it with the state's name.
    const auto buyState = foundation::integerValue(goods.showBuyState.value_or(""));
    if (buyState == 1 || buyState == 3 || buyState == 6) {
        greyOut(*add);
        add->setTitle(goods.showBuyStateName.value_or(""), Control::Normal);
    }
}

bool GoodsCartReply::hasSessionCookies() {
    // No stored data, an archive that does not unarchive, or an empty cookie list all give false.
    const auto data = foundation::UserDefaults::standard().dataForKey("UserSessionCookies");
    if (!data) {
        return false;
    }
    const auto cookies = platform::net::CookieArchive::unarchive(*data);
    return cookies && !cookies->empty();
}

}  // namespace vomo
