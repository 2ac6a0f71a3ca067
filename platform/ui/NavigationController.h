#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

/// A stack of screens with a bar on top. It owns the controllers on its stack (a popped controller is let
/// go once its did-disappear call has been made) and its bar; its view holds the top controller's view
/// under the bar, and screens may lay overlays over it (loading indicator, share panel).
///
/// The interactive pop gesture (a swipe from the left edge) pops the top screen. Its delegate starts as the
/// platform's own, which refuses on the root and on a screen that replaced its back button; a screen may
/// set another delegate or none (the delegate is not owned; whoever sets it restores it before it goes).
class NavigationController : public ViewController {
  public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    /// A list of controllers as a log line shows it: their class names, "(IndexVC, GoodsDetail)".
    static std::string describe(const std::vector<std::shared_ptr<ViewController>>& controllers);
    /// Replaces the stack (the last is the new top). Navigation controllers and repeats are skipped.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    /// What the shopper sees of this stack: what the top presents, else the top.
    std::shared_ptr<ViewController> visibleViewController() const;

    /// Pushes `controller`. A navigation controller, or a controller that already has a parent, is refused
    /// with a log line.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    /// Pops the top and returns it; null (nothing happens) when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    /// Pops everything above `controller`, which must be on the stack; returns what was popped, from just
    /// above `controller` to the old top.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    /// Not owned; whoever sets it clears it before it goes.
    NavigationControllerDelegate* delegate = nullptr;

    /// The swipe-back gesture. It lives as long as this controller.
    GestureRecognizer* interactivePopGestureRecognizer() const;
    /// What a swipe from the left edge does: asks the gesture's delegate, then pops animated. Returns
    /// whether a screen was popped.
    bool swipeBack();

  protected:
    void loadView() override;
    std::vector<ViewController*> shownChildren() const override;
    void prepareToAppear() override;
    void didFinishAppearing() override;

  private:
    class PopGesture;
    class SystemPopDelegate;

    /// Moves from showing `from` to showing the present top, with the appearance calls when on screen.
    void transition(const std::shared_ptr<ViewController>& from, bool animated);
    /// Puts the top's view under the bar and shows its item on the bar.
    void syncViews();
    /// Shows the top's item on the bar.
    void syncBar();
    void notifyDidShow(bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<GestureRecognizer> popGesture_;
    std::unique_ptr<SystemPopDelegate> systemPopDelegate_;
    std::weak_ptr<ViewController> lastShown_;
};

}  // namespace platform::ui
