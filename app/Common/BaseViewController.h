#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "app/Common/BWCustomViewController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonView.h"

namespace platform::ui {
class Button;
class Label;
class Responder;
}  // namespace platform::ui

namespace vomo {

class RequestManager;

/// The base of the feature screens: each has its own back-end client, made when its view loads, and an
/// error view that covers the screen with a message and one button. `errorTipsHandle` reads a reply
/// envelope into that view; the button's tap reaches `errorBtnClick`, where each screen reloads (status
/// 300), opens the login (status 201) or does what its own codes ask.
class BaseViewController : public BWCustomViewController {
  public:
    static constexpr long kErrorLoginNeeded = 201;
    static constexpr long kErrorNothingHere = 202;
    static constexpr long kErrorLoadFailed = 300;

    ~BaseViewController() override;

    /// The screen's own client (null until the view has loaded).
    std::shared_ptr<RequestManager> requestManager;
    /// Why the error view shows: 201, 300, or a code of the screen's own; 0 before any error.
    long errorStatus = 0;
    std::shared_ptr<platform::ui::View> errorTipView;
    std::shared_ptr<platform::ui::Button> errorBtn;
    std::shared_ptr<platform::ui::Label> errorLbl;

    /// Reads a reply (null when none came) and an error into the error view: login needed, load failed,
    /// or hidden for any other reply.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    /// As above, the reply read through a view (absent when none came).
    void errorTipsHandle(platform::foundation::JsonView reply,
                         const std::optional<platform::foundation::Error>& error);
    /// Builds the error view, hidden, just below the view's topmost subview.
    virtual void createErrorView();
    /// The error button's action.
    void btnClick(platform::ui::Responder* sender);
    /// What the error button does; nothing unless the screen says.
    virtual void errorBtnClick(platform::ui::Responder* /*sender*/) {}
    /// Presents the login page ("Fourth"/"signinvcNav", opened on its login page) modally from this
    /// screen, or, for a screen living as a child of another, from the top-most controller.
    virtual void modalToLogin(platform::ui::Responder* sender);

  protected:
    /// Where a screen's table lies: below the status and navigation bars, down to the bottom of the screen
    /// or, on a tab's first screen (`aboveTabBar`), to the tab bar. The error view comes first in the
    /// screen's view, so the bars' automatic insets never reach a table that filled the screen.
    platform::ui::Rect tableFrameBelowBars(bool aboveTabBar = false);
    void viewDidLoad() override;
    /// Shows the error view with the given status, button title and message.
    void showError(long status, const std::string& buttonTitle, const std::string& message);
    /// The same, brought in front of the screen's list: the error view stands below the view added last
    /// (a list its screen made after it), which would hide it.
    void showErrorInFront(long status, const std::string& buttonTitle, const std::string& message);
};

}  // namespace vomo
