/*
 * Builds the custom bar of home-tab screens. On load a screen checks its stack's root; if the root
 * is the home page, it builds a white 64-point mask with a hairline and a light blur view under
 * it, and clears the system bar's background each time it appears. The setters change the mask's
 * colour and alpha, show or hide the blur, and fade or slide the system bar's items by a progress
 * value. Screens that skip the custom bar never create these views, so every setter checks them
 * for null first.
 */
#include "app/Common/BWCustomViewController.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

namespace {
// Height of the custom bar; the hairline fills its last half point, at y 63.5.
constexpr double kBarHeight = 64;
}

void BWCustomViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Runs before anything else here, as both the appearance change and the bar depend on its
    // result.
    checkIfNeedCustomNaviBar();
    if (needCustomNaviBar_) {
        // Every back button of the app loses its title from here on, as the custom bar has no room for it.
        platform::ui::BarButtonItem::appearance().backButtonTitlePositionAdjustment = {0, -60};
        createCustomNavigationBar();
        setNaviBarBackgroundColor(Color::whiteColor(), 1.0);
    }
}

void BWCustomViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (needCustomNaviBar_) {
        // Runs on every appearance so the system bar stays clear whenever this screen comes back.
        setNaviBarClear();
    }
}

void BWCustomViewController::checkIfNeedCustomNaviBar() {
    auto* navigation = navigationController();
    if (navigation == nullptr || navigation->viewControllers().empty()) {
        return;
    }
    // Compared by class name string; a screen not yet in a navigation controller keeps false.
    needCustomNaviBar_ = navigation->viewControllers().front()->className() == "IndexVC";
}

void BWCustomViewController::createCustomNavigationBar() {
    // Returns early if the bar already exists, so repeat calls never add a second mask or blur.
    if (navigationBarMask_) {
        return;
    }
    auto& root = *view();
    const double width = root.bounds().size.width;
    navigationBarMask_ = platform::ui::View::create(Rect{{0, 0}, {width, kBarHeight}});
    navigationBarMask_->setBackgroundColor(Color::whiteColor());
    line_ = platform::ui::ImageView::create(Rect{{0, 63.5}, {width, 0.5}});
    line_->setBackgroundColor(Color::colorWithRGB255(180, 180, 180, 1));
    navigationBarMask_->addSubview(line_);
    root.addSubview(navigationBarMask_);
    blurView_ = platform::ui::VisualEffectView::create(platform::ui::VisualEffectView::BlurStyle::Light,
                                                       navigationBarMask_->frame());
    blurView_->accessibilityIdentifier = "blurView";
    root.addSubview(blurView_);
    // The blur view was added after the mask, so this puts the mask back on top; the blur shows
    // only through the mask's transparency.
    root.bringSubviewToFront(navigationBarMask_.get());
    // Hidden unless setNeedBarBlurEffect(true) was called before load.
    blurView_->setHidden(!needBarBlurEffect_);
}

void BWCustomViewController::setNaviBarBackgroundColor(const Color& color, double alpha) {
    char line[64];
    std::snprintf(line, sizeof line, "setNaviBarAlpha alpha:%f", alpha);
    platform::foundation::logLine(line);
    if (blurView_) {
        blurView_->setAlpha(alpha);
    }
    if (line_) {
        line_->setAlpha(alpha);
    }
    if (navigationBarMask_) {
        navigationBarMask_->setAlpha(0.5);
        navigationBarMask_->setBackgroundColor(color);
    }
}

void BWCustomViewController::setNeedBarBlurEffect(bool needBarBlurEffect) {
    needBarBlurEffect_ = needBarBlurEffect;
    if (blurView_) {
        blurView_->setHidden(!needBarBlurEffect);
    }
    // With the blur hidden nothing should show through, so the mask becomes fully opaque.
    if (!needBarBlurEffect && navigationBarMask_) {
        navigationBarMask_->setAlpha(1.0);
    }
}

void BWCustomViewController::setNaviColor(const Color& color) {
    naviColor_ = color;
    if (navigationBarMask_) {
        navigationBarMask_->setBackgroundColor(color);
        // This goes through setNaviBarBackgroundColor, which sets the mask's alpha back to 0.5 and
        // the blur's and hairline's to 1.
        setNaviBarBackgroundColor(color, 1.0);
    }
}

void BWCustomViewController::setNaviBarElementsAlphaWithProgress(double progress) {
    if (auto* navigation = navigationController()) {
        // Progress 0 shows the bar's items fully and 1 hides them; 0.25 gives alpha 0.75.
        navigation->navigationBar()->elementsAlpha = 1 - progress;
    }
}

void BWCustomViewController::setNaviBarLocationYProgress(double progress) {
    if (auto* navigation = navigationController()) {
        // Slides the system bar up by as much as 44 points: progress 0.5 moves it 22 points up.
        navigation->navigationBar()->translationY = -44 * progress;
    }
}

void BWCustomViewController::setNaviBarAlphaAnimation() {
    // Has no animation of its own; it only clears the bar.
    setNaviBarClear();
}

void BWCustomViewController::setNaviBarClear() {
    auto* navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    auto& bar = *navigation->navigationBar();
    bar.setBackgroundColorWithAlpha(Color::clearColor(), 0);
    // An empty image hides the bar's hairline; the custom background draws its own.
    bar.shadowImage = std::make_shared<const platform::ui::Image>("", "", platform::ui::Size{});
}

}  // namespace vomo
