/*
 * Gives each feature screen a back-end client and a full-screen error view, both made when the
 * view loads. The error view holds a message label above a bordered button; errorTipsHandle reads
 * a reply's code and shows the view for login-needed or load-failed replies, and a tap on the
 * button is passed to the screen's errorBtnClick. showError records the status that errorBtnClick
 * later reads. modalToLogin opens the sign-in flow from a controller able to present it.
 */
#include "app/Common/BaseViewController.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/SignInPage.h"
#include "app/Models/TopestScreen.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {
constexpr long kErrorLabelTag = 10000;
}

BaseViewController::~BaseViewController() {
    // The button's action captures this controller, so the target is removed before the controller
    // goes.
    if (errorBtn) {
        errorBtn->removeTarget(this);
    }
}

platform::ui::Rect BaseViewController::tableFrameBelowBars(bool aboveTabBar) {
    Rect frame = view()->bounds();
    // The table starts below the status bar plus the navigation bar; for bars of 20 and 44 it
    // starts at y 64 and loses 64 points of height, and the tab bar's height as well when
    // aboveTabBar is set.
    frame.origin.y = platform::ui::Application::statusBarHeight + platform::ui::NavigationBar::kHeight;
    frame.size.height -= frame.origin.y + (aboveTabBar ? platform::ui::TabBarController::kTabBarHeight : 0);
    return frame;
}

void BaseViewController::viewDidLoad() {
    BWCustomViewController::viewDidLoad();
    // Both the client and the error view exist only after the base class has loaded the view.
    requestManager = RequestManager::manager();
    createErrorView();
}

void BaseViewController::createErrorView() {
    auto& root = *view();
    const Rect bounds = root.bounds();
    // The error view covers the whole root view and starts hidden until showError reveals it.
    errorTipView = platform::ui::View::create(bounds);
    errorTipView->setBackgroundColor(Color::whiteColor());
    errorTipView->setHidden(true);

    errorBtn =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{{0, 0}, {160, 35}});
    errorBtn->setTitle("重新加载", Control::Normal);
    errorBtn->setTitleColor(Color::lightGrayColor(), Control::Normal);
    errorBtn->layer().cornerRadius = 4;
    errorBtn->layer().masksToBounds = true;
    errorBtn->layer().borderWidth = 1;
    errorBtn->layer().borderColor = Color::lightGrayColor();
    errorBtn->setCenter(root.center());
    errorBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(&sender); });

    const double width = bounds.size.width - 50;
    errorLbl = platform::ui::Label::create(Rect{{0, 0}, {width, 20}});
    // The label sits 40 points above the button's top edge: with the button's top at y 300 the
    // label is centred at y 260.
    errorLbl->setCenter({root.center().x, errorBtn->frame().origin.y - 40});
    errorLbl->textAlignment = platform::ui::TextAlignment::Center;
    errorLbl->font = platform::ui::Font::systemFontOfSize(17);
    errorLbl->textColor = Color::lightGrayColor();
    // Two lines let a longer server message wrap within the view's width minus 50.
    errorLbl->numberOfLines = 2;
    errorLbl->tag = kErrorLabelTag;

    errorTipView->addSubview(errorBtn);
    errorTipView->addSubview(errorLbl);
    platform::foundation::logLine("BaseViewController->self.view.subviews.count: " +
                                  std::to_string(root.subviews().size()));
    // Inserting at count - 1 puts the error view just below the subview that was topmost; on an
    // empty root it goes in at index 0.
    const std::size_t count = root.subviews().size();
    root.insertSubview(errorTipView, count == 0 ? 0 : count - 1);
}

void BaseViewController::showError(long status, const std::string& buttonTitle, const std::string& message) {
    // The saved status is what errorBtnClick can use to decide what the button does.
    errorStatus = status;
    errorTipView->setHidden(false);
    errorBtn->setHidden(false);
    errorLbl->setHidden(false);
    errorBtn->setTitle(buttonTitle, Control::Normal);
    errorLbl->setText(message);
}

void BaseViewController::showErrorInFront(long status, const std::string& buttonTitle,
                                          const std::string& message) {
    showError(status, buttonTitle, message);
    // Raises the error view above any subviews added after createErrorView.
    view()->bringSubviewToFront(errorTipView.get());
}

void BaseViewController::errorTipsHandle(const nlohmann::json& reply,
                                         const std::optional<platform::foundation::Error>& error) {
    // Wraps the JSON in a view and hands it to the JsonView overload.
    errorTipsHandle(platform::foundation::JsonView::of(reply), error);
}

void BaseViewController::errorTipsHandle(platform::foundation::JsonView reply,
                                         const std::optional<platform::foundation::Error>& error) {
    namespace values = platform::foundation;
    // Before viewDidLoad has built the error view there is nothing to show, so the reply is
    // ignored.
    if (!errorTipView) {
        return;
    }
    // Every reply first hides the view; only the cases below show it again.
    errorTipView->setHidden(true);
    const auto& code = values::valueForKey(reply, "code");
    // A code of "onlogin" or 1 means the user must sign in; the server's msg is shown with a login
    // button.
    if (values::textEquals(code, "onlogin") || values::integerValue(code) == 1) {
        showError(kErrorLoginNeeded, "登录", values::textForKey(reply, "msg"));
        return;
    }
    // Code -1 is a failed load; when the reply has no msg string a default failure text is shown.
    if (values::integerValue(code) == -1) {
        const auto message = values::stringForKey(reply, "msg");
        showError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
        return;
    }
    // Any other dictionary reply leaves the view hidden; only a missing or non-object reply
    // reaches the message below.
    if (reply.isDictionary()) {
        return;
    }
    // With no error the message is left empty.
    showError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string{});
}

void BaseViewController::btnClick(platform::ui::Responder* sender) {
    errorBtnClick(sender);
}

void BaseViewController::modalToLogin(platform::ui::Responder* /*sender*/) {
    auto storyboard = platform::ui::Storyboard::storyboardWithName("Fourth");
    if (!storyboard) {
        return;
    }
    auto login = storyboard->instantiateViewControllerWithIdentifier("signinvcNav");
    if (!login) {
        return;
    }
    // When the storyboard gives a navigation controller topped by a sign-in page, that page is set
    // to URL type 0 before it is presented.
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(login.get())) {
        if (auto* page = dynamic_cast<SignInPage*>(navigation->topViewController().get())) {
            page->setURLType(0);
        }
    }
    platform::ui::ViewController* presenter = this;
    // A child screen inside a page container cannot present; the real top of the window can.
    auto* parent = parentViewController();
    // A parent that is neither a navigation nor a tab controller marks an embedded screen; the
    // top-most controller then presents, with this screen as the fallback when none is found.
    if (parent != nullptr && dynamic_cast<platform::ui::NavigationController*>(parent) == nullptr &&
        dynamic_cast<platform::ui::TabBarController*>(parent) == nullptr) {
        if (auto* top = TopestScreen::topestViewController()) {
            presenter = top;
        }
    }
    presenter->presentViewController(login, true);
}

}  // namespace vomo
