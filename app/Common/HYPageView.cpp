/*
 * Builds a tabbed pager lazily on the first layout pass: a bar background, a horizontally
 * scrolling strip of title buttons, and a paging area one frame width per title. The strip's
 * geometry (title widths, centres, content width) is computed once and turned into one linear
 * formula per gap between pages, which moves and resizes the underline as the page area scrolls. A
 * title tap and the end of a swipe both go through `setCurrentPage`. Its reaction centres the
 * chosen title in the strip and, the first time a page is reached, makes that page's controller
 * and places its view in the page's slot.
 */
#include "app/Common/HYPageView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

namespace vomo {

using platform::ui::AffineTransform;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::ScrollView;
using platform::ui::View;

namespace {

const Color kLineGrey = Color::colorWithRGB255(230, 230, 230);
constexpr const char* kIcon = "新定位图";

}  // namespace

std::shared_ptr<HYPageView> HYPageView::initWithFrame(const Rect& frame, std::vector<std::string> titles,
                                                      std::vector<std::string> viewControllers,
                                                      std::optional<std::vector<std::string>> parameters) {
    return std::make_shared<HYPageView>(frame, std::move(titles), std::move(viewControllers),
                                        std::move(parameters));
}

HYPageView::HYPageView(const Rect& frame, std::vector<std::string> titles,
                       std::vector<std::string> viewControllers,
                       std::optional<std::vector<std::string>> parameters)
    : ScrollView(frame),
      initialFrame_(frame),
      titles_(std::move(titles)),
      viewControllers_(std::move(viewControllers)),
      parameters_(std::move(parameters)) {}

// Detaches itself from the page area it is delegate of, so that scroll view calls nothing on this
// object once it is gone; the check leaves a delegate set by anyone else in place.
HYPageView::~HYPageView() {
    platform::foundation::logLine(className());
    if (scrollView_ && scrollView_->delegate() == this)
        scrollView_->setDelegate(nullptr);
}

// The underline exists only once the title strip is built; before that the colour is kept and used
// when the underline is made.
void HYPageView::setSelectedColor(const Color& color) {
    selectedColor_ = color;
    if (indicator_)
        indicator_->setBackgroundColor(color);
    updateSelectedPage(0);
}

void HYPageView::setUnselectedColor(const Color& color) {
    unselectedColor_ = color;
    updateSelectedPage(0);
}

// Walks up the responder chain to the nearest view controller. The bar counts as shown only when
// neither the bar view nor the navigation controller hides it; with no controller, or no
// navigation controller, both flags stay false.
HYPageView::Owner HYPageView::findOwner() const {
    Owner owner;
    for (auto* responder = nextResponder(); responder != nullptr; responder = responder->nextResponder()) {
        if (auto* controller = dynamic_cast<platform::ui::ViewController*>(responder)) {
            owner.controller = controller;
            break;
        }
    }
    if (owner.controller != nullptr) {
        if (auto* navigation = owner.controller->navigationController()) {
            owner.hasNavigation = true;
            owner.barShown = !navigation->navigationBar()->isHidden() && !navigation->isNavigationBarHidden();
        }
    }
    return owner;
}

// Every pass refreshes the owner, but each part is made once by its lazy getter, so later changes
// to the owner, margins or font leave the built layout unchanged. Adding the title strip last
// keeps it above the page area.
void HYPageView::layoutSubviews() {
    owner_ = findOwner();
    if (owner_.barShown)
        topSpace = 0;
    if (!font)
        font = platform::ui::Font::systemFontOfSize(14);
    addSubview(pageArea().sharedView());
    addSubview(barBackground().sharedView());
    addSubview(titleStrip().sharedView());
}

// `scrollView_` is stored before `setCurrentPage(0)` because its reaction builds the title strip
// and calls `pageArea()` again, which must find this view and not make a second one. Page 0's
// controller is therefore made while the page area is first built.
ScrollView& HYPageView::pageArea() {
    if (scrollView_)
        return *scrollView_;
    const double w = initialFrame_.width();
    const double y = owner_.barShown ? -64 : (owner_.hasNavigation ? -20 : 0);
    scrollView_ = ScrollView::create(Rect(0, y, w, initialFrame_.height()));
    scrollView_->setDelegate(this);
    scrollView_->setBackgroundColor(Color::whiteColor());
    scrollView_->setContentSize({w * static_cast<double>(titles_.size()), 0});
    scrollView_->pagingEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    setCurrentPage(0);
    return *scrollView_;
}

View& HYPageView::barBackground() {
    if (topTabView_)
        return *topTabView_;
    const double w = initialFrame_.width();
    double y = 0;
    // Unlike the page area, a shown bar lifts the background only when `isAdapteNavigationBar` is
    // off.
    if (owner_.barShown && !isAdapteNavigationBar)
        y = -64;
    else if (owner_.hasNavigation && !owner_.barShown)
        y = -20;
    // The background is `topSpace` tall above a 44-point title row; the side buttons are centred
    // vertically in that row and the hairline lies on its bottom edge.
    topTabView_ = View::create(Rect(0, y, w, topSpace + 44));
    if (isTranslucent) {
        auto bar = platform::ui::Toolbar::create(topTabView_->bounds());
        bar->barStyle = platform::ui::Toolbar::BarStyle::Default;
        topTabView_->addSubview(bar);
    } else {
        topTabView_->setBackgroundColor(Color::whiteColor());
    }
    if (leftButton) {
        leftButton->setCenter(Point{leftButton->frame().width() / 2, topSpace + 22});
        topTabView_->addSubview(leftButton);
    }
    if (rightButton) {
        rightButton->setCenter(Point{w - rightButton->frame().width() / 2, topSpace + 22});
        topTabView_->addSubview(rightButton);
    }
    auto line = View::create(Rect(0, topSpace + 43.5, w, 0.5));
    line->setBackgroundColor(kLineGrey);
    topTabView_->addSubview(line);
    return *topTabView_;
}

ScrollView& HYPageView::titleStrip() {
    if (topTabScrollView_)
        return *topTabScrollView_;
    const double w = initialFrame_.width();
    const auto n = static_cast<long>(titles_.size());
    const double left = leftButton ? leftButton->frame().width() : 0;
    const double right = rightButton ? rightButton->frame().width() : 0;
    // The strip fills the width between the side buttons and follows the background's vertical
    // shift; asking for that frame builds the background if it isn't built yet.
    stripWidth_ = std::trunc(w - left - right);
    topTabScrollView_ =
        ScrollView::create(Rect(left, topSpace + barBackground().frame().y(), stripWidth_, 44));
    topTabScrollView_->showsHorizontalScrollIndicator = false;
    topTabScrollView_->alwaysBounceHorizontal = true;

    const platform::ui::Font titleFont = font.value_or(platform::ui::Font::systemFontOfSize(14));
    titleWidths_.clear();
    double total = 0;
    for (const auto& title : titles_) {
        const double width =
            platform::ui::TextMetric::widthOfText(title, titleFont) + (isButtonIcon ? 20 : 0);
        titleWidths_.push_back(width);
        total += width;
    }
    auto centres = [&](double start, double gap) {
        std::vector<double> out;
        double x = start;
        for (double width : titleWidths_) {
            out.push_back(x + width / 2);
            x += width + gap;
        }
        return out;
    };
    // If the titles, with `minSpace` between them and both margins, don't fit, they are packed and
    // the strip scrolls over that longer content. Otherwise `isAverage` spreads n+1 equal gaps and
    // ignores the margins: widths 40, 60 and 80 in a 320 strip give gaps of 35 and centres at 55,
    // 140 and 245. Otherwise the margins are kept and the remaining width is split between the
    // titles; a single title divides by 1 to avoid dividing by zero.
    const double packedLength = total + static_cast<double>(n - 1) * minSpace + leftSpace + rightSpace;
    if (packedLength > stripWidth_) {
        titleCenters_ = centres(leftSpace, minSpace);
        contentWidth_ = packedLength;
    } else if (isAverage) {
        const double gap = (stripWidth_ - total) / static_cast<double>(n + 1);
        titleCenters_ = centres(gap, gap);
        contentWidth_ = stripWidth_;
    } else {
        const double gap =
            (stripWidth_ - total - leftSpace - rightSpace) / static_cast<double>(n > 1 ? n - 1 : 1);
        titleCenters_ = centres(leftSpace, gap);
        contentWidth_ = stripWidth_;
    }
    topTabScrollView_->setContentSize({contentWidth_, 0});

    centerSlopes_.clear();
    centerIntercepts_.clear();
    widthSlopes_.clear();
    widthIntercepts_.clear();
    // For pages i and i+1, each line maps the page area's offset x = i·w to title i's centre or
    // width and x = (i+1)·w to title i+1's. With w = 320 and the centres above, the first slope is
    // 85/320 and the intercept is 55, so halfway (x = 160) puts the underline's centre at 97.5. A
    // single title gets no lines.
    for (long i = 0; i + 1 < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double page = static_cast<double>(i) * w;
        const double a = (titleCenters_[at + 1] - titleCenters_[at]) / w;
        const double aw = (titleWidths_[at + 1] - titleWidths_[at]) / w;
        centerSlopes_.push_back(static_cast<float>(a));
        centerIntercepts_.push_back(static_cast<float>(titleCenters_[at] - a * page));
        widthSlopes_.push_back(static_cast<float>(aw));
        widthIntercepts_.push_back(static_cast<float>(titleWidths_[at] - aw * page));
    }

    buttons_.clear();
    for (long i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto button = Button::create(Button::ButtonType::Custom,
                                     Rect(titleCenters_[at] - titleWidths_[at] / 2, 0, titleWidths_[at], 44));
        // The tag is the page index that `touchAction` scrolls to and that `updateSelectedPage`
        // compares against.
        button->tag = i;
        button->titleLabel().font = titleFont;
        button->setTitle(titles_[at], Control::Normal);
        button->addTarget(this, "touchAction:", Control::TouchUpInside,
                          [this](Control& sender) { touchAction(static_cast<Button&>(sender)); });
        if (isButtonIcon && i == 0) {
            button->setImage(platform::ui::Image::imageNamed(kIcon), Control::Normal);
            button->imageEdgeInsets = {};
            button->titleEdgeInsets = {};
        }
        topTabScrollView_->addSubview(button);
        buttons_.push_back(button);
    }
    updateSelectedPage(0);

    // The line runs one content width past each end, so it still spans the strip when the strip
    // bounces beyond its content.
    auto line = View::create(Rect(-contentWidth_, 43.5, 3 * contentWidth_, 0.5));
    line->setBackgroundColor(kLineGrey);
    topTabScrollView_->addSubview(line);

    // The underline starts under title 0, 2 points tall at the foot of the row, with zero width
    // when there are no titles. In icon mode it is made but never added.
    indicator_ = View::create(Rect(0, 42, titleWidths_.empty() ? 0 : titleWidths_[0], 2));
    const Point centre = indicator_->center();
    indicator_->setCenter(Point{titleCenters_.empty() ? centre.x : titleCenters_[0], centre.y - 0.7});
    indicator_->setBackgroundColor(selectedColor_);
    if (!isButtonIcon)
        topTabScrollView_->addSubview(indicator_);
    return *topTabScrollView_;
}

// Titles are matched by tag, so an index with no title leaves every title unselected.
void HYPageView::updateSelectedPage(long index) {
    for (const auto& button : buttons_) {
        const bool selected = button->tag == index;
        button->setTitleColor(selected ? selectedColor_ : unselectedColor_, Control::Normal);
        if (isAnimated) {
            auto target = button;
            View::animateWithDuration(0.3, [target, selected] {
                target->setTransform(selected ? AffineTransform::makeScale(1.1, 1.1)
                                              : AffineTransform::identity());
            });
        }
        if (isButtonIcon)
            button->setImage(selected ? platform::ui::Image::imageNamed(kIcon) : nullptr, Control::Normal);
    }
}

// The page is made current at once, so the strip recentres and the page's controller is made while
// the page area is still animating to it.
void HYPageView::moveItem(long index) {
    pageArea().setContentOffset(Point{static_cast<double>(index) * initialFrame_.width(), 0}, true);
    setCurrentPage(index);
    selectIndex = index;
}

void HYPageView::touchAction(Button& button) {
    moveItem(button.tag);
}

void HYPageView::scrollViewDidScroll(ScrollView& scrollView) {
    if (&scrollView != scrollView_.get() || !indicator_)
        return;
    const double w = initialFrame_.width();
    const double x = scrollView.contentOffset().x;
    const auto n = static_cast<double>(titles_.size());
    // An animated scroll lands at once here, without the frames in between, so the two end offsets are
    // followed too: they give the first and the last page's own values.
    if (centerSlopes_.empty() || x < 0 || x > w * (n - 1))
        return;
    // The segment used is the page to the left of x. Clamping to the last segment lets x = w·(n-1)
    // reach the last title exactly. The selected title changes at the halfway point: with w = 320,
    // x = 170 gives (170 + 160) / 320 = 1.03, so page 1.
    const auto i = std::min(static_cast<std::size_t>(x / w), centerSlopes_.size() - 1);
    indicator_->setCenter(Point{centerSlopes_[i] * x + centerIntercepts_[i], indicator_->center().y});
    indicator_->setBounds(Rect(0, 0, widthSlopes_[i] * x + widthIntercepts_[i], 2));
    updateSelectedPage(static_cast<long>((x + w / 2) / w));
}

// Rounds the resting offset to the nearest page. The titles were already recoloured while
// scrolling, so only the current page and `selectIndex` change here.
void HYPageView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    if (&scrollView != scrollView_.get())
        return;
    const double w = initialFrame_.width();
    const long page = static_cast<long>((scrollView.contentOffset().x + w / 2) / w);
    setCurrentPage(page);
    selectIndex = page;
}

void HYPageView::setCurrentPage(long page) {
    currentPage_ = page;
    currentPageChanged(page);
}

// Negative pages do nothing. Where it can, the strip scrolls to centre the title: with a 320 strip
// (half 160) and 600 of content, a centre of 100 gives offset 0, 300 gives 140, and 500 would run
// past the end, so the strip stops at 280.
void HYPageView::currentPageChanged(long page) {
    if (page < 0)
        return;
    const auto at = static_cast<std::size_t>(page);
    ScrollView& strip = titleStrip();
    if (at < titleCenters_.size()) {
        const double half = std::trunc(stripWidth_ / 2);
        const double centre = titleCenters_[at];
        double offset = 0;
        if (centre < half)
            offset = 0;
        else if (centre + half < contentWidth_)
            offset = centre - half;
        else
            offset = contentWidth_ - stripWidth_;
        strip.setContentOffset(Point{offset, 0}, true);
    }
    // A page whose controller exists has its name replaced by `kAlreadyCreated`. A name the
    // registry can't instantiate stays as it is and is tried again the next time that page becomes
    // current.
    if (at >= viewControllers_.size() || viewControllers_[at] == kAlreadyCreated)
        return;
    auto child = platform::ui::ClassRegistry::instantiate(viewControllers_[at]);
    if (!child)
        return;
    // `strongArray_` holds the controller for the page view's lifetime; the page area receives
    // only its view.
    strongArray_.push_back(child);
    if (parameters_ && at < parameters_->size())
        platform::ui::ClassRegistry::setParameterForKey(*child, (*parameters_)[at]);

    // `g` is the height the title row covers, plus the lifted bar when adapting to a shown
    // navigation bar. A scroll-view page, or the first subview of a collection wrapper, fills the
    // whole page height with a top inset of `g` and starts scrolled to -g, so its content begins
    // below the titles. Any other view is placed at `g` and made `g` shorter.
    const double g = topSpace + 44 + (owner_.barShown && isAdapteNavigationBar ? 64 : 0);
    ScrollView& area = pageArea();
    const auto& view = child->view();
    double y = g;
    double height = area.bounds().height() - g;
    auto inset = [g](ScrollView& scroll) {
        scroll.contentInset = {g, 0, 0, 0};
        scroll.setContentOffset(Point{0, -g});
    };
    if (auto* scroll = dynamic_cast<ScrollView*>(view.get())) {
        inset(*scroll);
        y = 0;
        height = area.bounds().height();
    } else if (view->className() == "UICollectionViewControllerWrapperView" && !view->subviews().empty()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(view->subviews().front().get()))
            inset(*scroll);
        y = 0;
        height = area.bounds().height();
    }
    // Each page sits at x = page·w in the page area's content.
    view->setFrame(Rect(static_cast<double>(page) * initialFrame_.width(), y, initialFrame_.width(), height));
    area.addSubview(view);
    viewControllers_[at] = kAlreadyCreated;
}

}  // namespace vomo
