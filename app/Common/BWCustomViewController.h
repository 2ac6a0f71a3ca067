#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
class ImageView;
}  // namespace platform::ui

namespace vomo {

/// The base of every screen that may sit on the home tab: such a screen (the home page and everything
/// pushed over it) covers the system navigation bar with a custom white background of its own, with an
/// optional blur under it. Screens of the other tabs keep the system bar.
class BWCustomViewController : public platform::ui::ViewController {
  public:
    bool needCustomNaviBar() const { return needCustomNaviBar_; }
    bool needBarBlurEffect() const { return needBarBlurEffect_; }
    void setNeedBarBlurEffect(bool needBarBlurEffect);
    const std::optional<platform::ui::Color>& naviColor() const { return naviColor_; }
    void setNaviColor(const platform::ui::Color& color);
    /// Logs the alpha; the blur and the hairline take it, the background stays half transparent.
    void setNaviBarBackgroundColor(const platform::ui::Color& color, double alpha);
    void setNaviBarElementsAlphaWithProgress(double progress);
    void setNaviBarLocationYProgress(double progress);
    void setNaviBarAlphaAnimation();
    void setNaviBarClear();

    const std::shared_ptr<platform::ui::View>& navigationBarMask() const { return navigationBarMask_; }
    const std::shared_ptr<platform::ui::ImageView>& line() const { return line_; }
    const std::shared_ptr<platform::ui::View>& blurView() const { return blurView_; }

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    /// Decides, once, whether this screen draws the custom bar: only when its stack's root is the home page.
    void checkIfNeedCustomNaviBar();
    void createCustomNavigationBar();

  private:
    bool needCustomNaviBar_ = false;
    bool needBarBlurEffect_ = false;
    std::optional<platform::ui::Color> naviColor_;
    std::shared_ptr<platform::ui::View> navigationBarMask_;
    std::shared_ptr<platform::ui::ImageView> line_;
    std::shared_ptr<platform::ui::View> blurView_;
};

}  // namespace vomo
