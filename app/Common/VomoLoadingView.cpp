/*
 * Wraps a progress overlay library into two kinds of overlay: an indeterminate spinner and a
 * self-hiding text box. Each method finds the overlay already on the given view through
 * HUDForView, so show, hide and reordering calls made on one view act on the same overlay.
 */
#include "app/Common/VomoLoadingView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::ProgressHud;

namespace {
constexpr double kTextSeconds = 3;
}

VomoLoadingView& VomoLoadingView::sharedInstance() {
    static VomoLoadingView instance;
    return instance;
}

void VomoLoadingView::showLoadingHudTo(platform::ui::View& view) {
    // Any existing overlay is dropped without animation first, so a view never shows two at once.
    if (ProgressHud::HUDForView(view)) {
        ProgressHud::hideHUDForView(view, false);
    }
    auto hud = ProgressHud::showHUDAddedTo(view, true);
    hud->setMode(ProgressHud::Mode::Indeterminate);
    hud->margin = 4;
    hud->color = Color::blackColor().colorWithAlphaComponent(0.2);
    hud->removeFromSuperViewOnHide = true;
}

void VomoLoadingView::hideLoadingHudForView(platform::ui::View& view) {
    if (auto hud = ProgressHud::HUDForView(view)) {
        hud->hide(false);
    }
}

std::weak_ptr<platform::ui::View> VomoLoadingView::showLoadingHudOver(platform::ui::ViewController& screen) {
    auto* navigation = screen.navigationController();
    auto& view = navigation != nullptr ? *navigation->view() : *screen.view();
    showLoadingHudTo(view);
    return view.sharedView();
}

void VomoLoadingView::hideLoadingHud(const std::weak_ptr<platform::ui::View>& covered) {
    if (auto view = covered.lock()) {
        hideLoadingHudForView(*view);
    }
}

void VomoLoadingView::showHudTo(platform::ui::View& view, const std::string& text) {
    auto hud = ProgressHud::HUDForView(view);
    if (!hud) {
        hud = ProgressHud::showHUDAddedTo(view, true);
        hud->setMode(ProgressHud::Mode::Text);
        hud->setLabelFont(platform::ui::Font::systemFontOfSize(14));
        hud->margin = 4;
        hud->minShowTime = kTextSeconds;
        hud->color = Color::blackColor().colorWithAlphaComponent(0.5);
        hud->cornerRadius = 0;
        // Moves the box down by half the screen height less 64 points, e.g. 667 / 2 − 64 = 269.5
        // on a 667-point screen.
        hud->yOffset = platform::ui::Screen::mainScreen().bounds().size.height / 2 - 64;
        hud->userInteractionEnabled = false;
        hud->removeFromSuperViewOnHide = true;
    }
    hud->setLabelText(text);
    // The overlay hides itself, animated, after three seconds; minShowTime keeps a new box up at
    // least that long.
    hud->hide(true, kTextSeconds);
}

void VomoLoadingView::sentVOMOLoadingHudToBack(platform::ui::View& view) {
    if (auto hud = ProgressHud::HUDForView(view)) {
        // The overlay stays attached but goes under the view's other subviews;
        // bringVOMOLoadingHudToFront undoes this.
        view.sendSubviewToBack(hud.get());
    }
}

void VomoLoadingView::bringVOMOLoadingHudToFront(platform::ui::View& view) {
    if (auto hud = ProgressHud::HUDForView(view)) {
        view.bringSubviewToFront(hud.get());
    }
}

}  // namespace vomo
