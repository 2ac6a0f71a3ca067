#pragma once

#include <memory>

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class PageControl;
class ScrollView;
}  // namespace platform::ui

namespace vomo {

class FirstLoginDelegate;

/// The guide pages of the first launch of a new build: five full-screen pictures to swipe through, a skip
/// button and dots on the first four, an invisible entry button over the last. Either button ends the
/// guide by telling the delegate.
class TipVC : public platform::ui::ViewController, public platform::ui::ScrollViewDelegate {
  public:
    static constexpr long kPages = 5;
    ~TipVC() override;

    /// Not owned (the application delegate, which outlives the pages).
    FirstLoginDelegate* delegate = nullptr;
    std::shared_ptr<platform::ui::ScrollView> pageScroll;
    std::shared_ptr<platform::ui::PageControl> pageControl;
    std::shared_ptr<platform::ui::Button> gotoMainViewBtn;
    std::shared_ptr<platform::ui::Button> doneButton;

    void gotoMainView();
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

    /// The page shown while scrolling: the offset over the screen width, rounded half away from zero.
    static long pageWhileScrolling(double offsetX, double screenWidth);
    /// The page a scroll settles on: floor((offset - width) / width) + 1.
    static long pageWhenSettled(double offsetX, double width);

  protected:
    void viewDidLoad() override;

  private:
    void showControlsForPage(long page);
};

}  // namespace vomo
