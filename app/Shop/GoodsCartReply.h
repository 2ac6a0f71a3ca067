#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace platform::ui {
class View;
}  // namespace platform::ui

namespace vomo {

class BaseViewController;
class GoodsModel;

/// What the goods detail and its image-text page make of the goods and add-to-cart replies, on the cart bar
/// (`GoodsCartToolbar`) and the screen's error view, and the add button's look for a goods. Both screens
/// follow the same rules, so an add to cart on either shows the cart the same way.
class GoodsCartReply {
  public:
    GoodsCartReply() = delete;

    /// Shows the screen's error view with a status, a button title and a message, as the screen lays it.
    using ShowError =
        std::function<void(long status, const std::string& buttonTitle, const std::string& message)>;

    /// Hides the error view and shows the add button; then "code" 1 hides the cart figures, shows 201
    /// "登录" with "msg" and presents the login page; "code" the text "-1" shows 202 "重新加载" with "msg";
    /// "code" 0 with "obj": an empty "obj" shows 202 "没有数据", one holding "priceTotalApp" shows the total
    /// ("¥%@") and the badge ("prodQuantityApp"); no reply shows 300 with the error's text. Every error view
    /// hides the add button; any other reply changes nothing more.
    static void handle(BaseViewController& screen, platform::ui::View* toolbar, const nlohmann::json& reply,
                       const std::optional<platform::foundation::Error>& error, const ShowError& showError);

    /// Stock below 1 greys and disables the add button, else it is red, enabled and reads "加入购物车";
    /// then a `showBuyState` of 1, 3 or 6 greys and disables it under `showBuyStateName`.
    static void styleAddButton(platform::ui::View* toolbar, const GoodsModel& goods);

    /// Adding to the cart counts the shopper as logged in when the archived login cookies
    /// ("UserSessionCookies") hold at least one.
    static bool hasSessionCookies();
};

}  // namespace vomo
