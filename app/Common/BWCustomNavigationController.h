#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"

namespace vomo {

/// The navigation controller of every stack the interface files make. It keeps the swipe from the left
/// edge working on pushed screens, even those that replace the back button with their own, and leaves the
/// platform's own refusal in place on the root screen.
class BWCustomNavigationController : public platform::ui::NavigationController,
                                     public platform::ui::NavigationControllerDelegate {
  public:
    using NavigationController::NavigationController;
    ~BWCustomNavigationController() override;

    /// The delegate the platform gave the pop gesture; not owned.
    platform::ui::GestureRecognizerDelegate* popDelegate = nullptr;

    void didShowViewController(platform::ui::NavigationController& navigationController,
                               platform::ui::ViewController& viewController, bool animated) override;

  protected:
    void viewDidLoad() override;
};

}  // namespace vomo
