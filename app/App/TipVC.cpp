/*
 * Runs the guide pages. viewDidLoad lays kPages screen-sized pictures side by side in a paging
 * scroll view, then adds the dots, a skip button near the top and a clear entry button that stays
 * hidden until the last page. While the scroll view moves, the page under the offset decides which
 * controls show; once it settles, the dots follow too. Either button hides the pages and tells the
 * delegate.
 */
#include "app/App/TipVC.h"

#include <cmath>
#include <string>

#include "app/App/FirstLoginDelegate.h"
#include "app/App/LaunchPictures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

TipVC::~TipVC() {
    // The scroll view and both buttons hold raw pointers back to this screen, so they are detached
    // before it is destroyed.
    if (pageScroll) {
        pageScroll->setDelegate(nullptr);
    }
    for (const auto& button : {gotoMainViewBtn, doneButton}) {
        if (button) {
            button->removeTarget(this);
        }
    }
}

long TipVC::pageWhileScrolling(double offsetX, double screenWidth) {
    // The offset is rounded, so the controls switch halfway through a swipe: an offset of 560 on a
    // 320-wide screen gives 1.75, which rounds to page 2.
    return static_cast<long>(std::round(offsetX / screenWidth));
}

long TipVC::pageWhenSettled(double offsetX, double width) {
    // For a positive width this equals floor(offset / width). Offset 1280 at width 320 gives
    // floor(3) + 1 = 4, the last page; offset 0 gives -1 + 1 = 0.
    return static_cast<long>(std::floor((offsetX - width) / width)) + 1;
}

void TipVC::viewDidLoad() {
    ViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(Color::whiteColor());
    const auto screen = platform::ui::Screen::mainScreen().bounds();
    const double w = screen.size.width;
    const double h = screen.size.height;

    pageControl = platform::ui::PageControl::create();
    pageControl->setBounds(Rect{{0, 0}, {50, 10}});
    // The dots and the entry button are both centred 5 points left of the screen's middle, the
    // dots 30 points and the button 50 points above the bottom.
    pageControl->setCenter({w / 2 - 5, h - 30});
    pageControl->setNumberOfPages(kPages);
    pageControl->setCurrentPage(0);
    pageControl->layer().cornerRadius = 8;
    pageControl->pageIndicatorTintColor = Color::lightGrayColor();
    pageControl->currentPageIndicatorTintColor = Color::redColor();

    pageScroll = platform::ui::ScrollView::create(screen);
    // The content is kPages screens wide, so with paging enabled each swipe stops on exactly one
    // picture.
    pageScroll->setContentSize({kPages * w, h});
    pageScroll->pagingEnabled = true;
    pageScroll->showsHorizontalScrollIndicator = false;
    pageScroll->setDelegate(this);

    gotoMainViewBtn =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{{0.8 * w, 23}, {61, 29}});
    gotoMainViewBtn->setTitle("跳过", Control::Normal);
    gotoMainViewBtn->setTitleColor(Color::redColor(), Control::Normal);
    gotoMainViewBtn->addTarget(this, "gotoMainView:", Control::TouchUpInside,
                               [this](Control&) { gotoMainView(); });

    doneButton =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{{0, 0}, {209, 38}});
    doneButton->setCenter({w / 2 - 5, h - 50});
    doneButton->setBackgroundColor(Color::clearColor());
    doneButton->accessibilityLabel = "立即体验";
    doneButton->addTarget(this, "gotoMainView:", Control::TouchUpInside,
                          [this](Control&) { gotoMainView(); });

    for (long i = 1; i <= kPages; ++i) {
        auto picture = platform::ui::ImageView::create(Rect{{(i - 1) * w, 0}, {w, h}});
        picture->setImage(
            platform::ui::Image::imageNamed(LaunchPictures::forScreen("引导页" + std::to_string(i))));
        // Only the last picture accepts touches.
        picture->userInteractionEnabled = i == kPages;
        pageScroll->addSubview(picture);
    }

    // The subviews are added in this order so the buttons and dots sit above the scroll view and
    // receive taps.
    root.addSubview(pageScroll);
    root.addSubview(doneButton);
    root.addSubview(gotoMainViewBtn);
    root.addSubview(pageControl);
    // The entry button starts hidden because the guide opens on page 0.
    doneButton->setHidden(true);
}

void TipVC::showControlsForPage(long page) {
    // On the last page (index 4) only the entry button shows; on any other page the dots and the
    // skip button show instead.
    const bool last = page == kPages - 1;
    doneButton->setHidden(!last);
    pageControl->setHidden(last);
    gotoMainViewBtn->setHidden(last);
}

void TipVC::scrollViewDidScroll(platform::ui::ScrollView& scrollView) {
    // This uses the screen's width, while settling uses the scroll view's width. The scroll view
    // is created with the screen's bounds, so the two agree.
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    showControlsForPage(pageWhileScrolling(scrollView.contentOffset().x, width));
}

void TipVC::scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) {
    const double width = scrollView.frame().size.width;
    const long page = pageWhenSettled(scrollView.contentOffset().x, width);
    // The dots move only here, after the swipe ends, while the buttons already switch during the
    // swipe.
    pageControl->setCurrentPage(page);
    showControlsForPage(page);
}

void TipVC::gotoMainView() {
    // The pages are hidden right away; with no delegate set, hiding them is all that happens.
    pageScroll->setHidden(true);
    if (delegate != nullptr) {
        delegate->onDoneButtonPressed();
    }
}

}  // namespace vomo
