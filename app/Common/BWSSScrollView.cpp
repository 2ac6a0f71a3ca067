/*
 * Builds and runs a category strip with a drop-down grid. `setTitles` builds everything in one
 * pass: a horizontal scroll view of strip items, a dimmed backdrop in the top-most screen's view,
 * a hidden grid panel with a header and a pin, the switch button and two rounded corner caps.
 * Strip items get tag 1000 plus their index and grid items get 5000 plus theirs, so a grid item's
 * tag is its strip item's tag plus 4000. `didTapMenuItem` uses the tag to tell the two sets apart,
 * and `setIsMenuShow` shows or hides the backdrop, the grid and the strip pin together.
 */
#include "app/Common/BWSSScrollView.h"

#include <cmath>
#include <utility>

#include "app/Common/BWSSScrollMenuItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vomo {

using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

const Color BWSSScrollView::kSelectedRed = Color::colorWithRed(0.8933, 0.0889, 0.1911);

namespace {

// Strip tags stay below `kGridTag` only while there are fewer than 4000 titles, and
// `didTapMenuItem` relies on that.
constexpr long kStripTag = 1000;
constexpr long kGridTag = 5000;
constexpr const char* kPin = "新定位图";
const platform::ui::Font kTitleFont = platform::ui::Font::systemFontOfSize(15);

// Returns the view of the top-most controller under the key window's root, or null when there is
// no key window or the window has no root controller.
platform::ui::View* topestView() {
    auto window = platform::ui::Application::sharedApplication().keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    return window->rootViewController()->topestViewController()->view().get();
}

// Makes a 10 by 10 red square whose mask rounds only the corners named in `corner`, with radius
// 10.
std::shared_ptr<platform::ui::View> roundedCorner(const Rect& frame, unsigned corner) {
    auto view = platform::ui::View::create(frame);
    view->setBackgroundColor(Color::redColor());
    auto mask = std::make_shared<platform::ui::ShapeLayer>();
    mask->pathBounds = Rect(0, 0, frame.width(), frame.height());
    mask->pathCornerRadius = 10;
    mask->pathRoundedCorners = corner;
    view->layer().mask = mask;
    return view;
}

}  // namespace

std::shared_ptr<BWSSScrollView> BWSSScrollView::create(const Rect& frame) {
    return std::make_shared<BWSSScrollView>(frame);
}

BWSSScrollView::BWSSScrollView(const Rect& frame) : View(frame) {}

// The items can outlive the menu inside their scroll and grid views, and `delegate` is a raw
// pointer, so any item still pointing here is cleared.
BWSSScrollView::~BWSSScrollView() {
    for (auto* items : {&stripItems_, &gridItems_}) {
        for (auto& item : *items) {
            if (item->delegate == this)
                item->delegate = nullptr;
        }
    }
}

void BWSSScrollView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    const double w = frame().width();
    const double h = frame().height();

    scrollView_ = platform::ui::ScrollView::create(Rect(0, 0, w, h));
    scrollView_->showsHorizontalScrollIndicator = true;
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->setBackgroundColor(Color::whiteColor());
    scrollView_->scrollsToTop = false;
    addSubview(scrollView_);

    // The backdrop's gestures keep this lambda. The weak flag expires with the menu, so a gesture
    // that arrives after the menu is gone does nothing.
    std::weak_ptr<bool> alive = alive_;
    auto close = [this, alive] {
        if (alive.expired())
            return;
        // The arrow goes back with the grid, whichever way the grid closes.
        switchBtn_->setTransform(AffineTransform::identity());
        setIsMenuShow(false);
    };
    backgroundView_ = View::create();
    backgroundView_->setBackgroundColor(Color::colorWithWhite(0.4, 0.6));
    backgroundView_->setHidden(true);
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    tap->addTarget([close](platform::ui::GestureRecognizer&) { close(); });
    backgroundView_->addGestureRecognizer(tap);
    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>();
    // Only the start of a drag closes the grid, so each drag closes it once.
    pan->addTarget([close](platform::ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::ui::GestureRecognizer::State::Began)
            close();
    });
    backgroundView_->addGestureRecognizer(pan);
    // Without a key window the backdrop is built but placed nowhere. If the menu sits directly in
    // the top view, the backdrop goes just below it so the menu stays above the dimming; otherwise
    // the backdrop is added above that view's other subviews.
    if (auto* top = topestView()) {
        backgroundView_->setFrame(top->frame());
        if (superview() == top)
            top->insertSubviewBelowSubview(backgroundView_, this);
        else
            top->addSubview(backgroundView_);
    }

    stripItems_.clear();
    selectedItem_ = nullptr;
    // Strip items start 20 points in, each as wide as its title in the 15-point font, with 35
    // points between them. For widths 30 and 60 they sit at 20 and 85, and `x` ends at 180.
    double x = 20;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const double width = platform::ui::TextMetric::widthOfText(titles_[i], kTitleFont);
        auto item = BWSSScrollMenuItem::create(Rect(x, 0, width, h));
        x += width + 35;
        item->tag = kStripTag + static_cast<long>(i);
        item->font = kTitleFont;
        item->textColor = i == 0 ? kSelectedRed : Color::blackColor();
        item->setText(titles_[i]);
        item->delegate = this;
        item->textAlignment = platform::ui::TextAlignment::Center;
        item->userInteractionEnabled = true;
        scrollView_->addSubview(item);
        if (i == 0)
            selectedItem_ = item.get();
        stripItems_.push_back(item);
    }
    // The content ends 50 points after the last gap, which gives 230 in the example above.
    const double contentWidth = x + 50;
    scrollView_->setContentSize({contentWidth, h});

    // The pin starts in the first 20 points, before the first title; `selectStripItem` later moves
    // it to 17 points before the selected title.
    indicatorView_ = platform::ui::ImageView::create(Rect(3, 12.5, 17, 19));
    indicatorView_->setImage(platform::ui::Image::imageNamed(kPin));
    scrollView_->addSubview(indicatorView_);
    auto line = View::create(Rect(0, 43.5, contentWidth, 0.5));
    line->setBackgroundColor(Color::colorWithWhite(0.92));
    addSubview(line);

    dropDownView_ = View::create();
    dropDownView_->userInteractionEnabled = true;
    dropDownView_->setHidden(true);
    auto header = platform::ui::Label::create(Rect(0, 0, w, 44));
    header->setBackgroundColor(Color::whiteColor());
    header->setText("  切换分类");
    header->font = kTitleFont;
    header->textColor = Color::lightGrayColor();
    dropDownView_->addSubview(header);
    indicatorView2_ = platform::ui::ImageView::create(Rect(3, 12.5, 17, 19));
    indicatorView2_->setImage(platform::ui::Image::imageNamed(kPin));
    dropDownView_->addSubview(indicatorView2_);

    const auto n = static_cast<long>(titles_.size());
    // Titles go three to a row, rounding up: 7 titles give 3 rows, and fewer than 4 titles (none
    // included) give 1.
    const long rows = n < 4 ? 1 : (n + 2) / 3;
    // The column width is the screen width less 80, split three ways; a 375-point screen gives
    // about 98.3.
    const double b = (platform::ui::Screen::mainScreen().bounds().width() - 80) / 3;
    gridItems_.clear();
    for (long j = 0; j < n; ++j) {
        const auto row = static_cast<double>(j / 3);
        const auto column = static_cast<double>(j % 3);
        // Row r starts at 54 + 45r (a 44-point header, then 10-point gaps and 35-point rows), so
        // rows start at 54, 99 and 144.
        auto item =
            BWSSScrollMenuItem::create(Rect(20 + column * (b + 21), row * 35 + 44 + (row + 1) * 10, b, 35));
        item->tag = kGridTag + j;
        item->font = kTitleFont;
        item->textColor = Color::blackColor();
        item->setText(titles_[static_cast<std::size_t>(j)]);
        item->textAlignment = platform::ui::TextAlignment::Center;
        item->delegate = this;
        item->userInteractionEnabled = true;
        dropDownView_->addSubview(item);
        gridItems_.push_back(item);
    }
    // The height is the header plus the rows plus a final 10-point margin, so 3 rows give 189. The
    // menu grows to this height so the grid, which starts at the top and covers the strip, fits
    // inside it.
    const double gridHeight = 45 * static_cast<double>(rows) + 44 + 10;
    dropDownView_->setFrame(Rect(0, 0, w, gridHeight));
    dropDownView_->setBackgroundColor(Color::colorWithRGB255(247, 247, 247));
    setFrame(Rect(0, frame().y(), w, gridHeight));
    addSubview(dropDownView_);

    // The button is added after the grid panel so it stays above the panel and can close it again.
    switchBtn_ =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect(w - 50, 0, 50, h - 1));
    switchBtn_->setBackgroundColor(Color::whiteColor());
    switchBtn_->setImage(platform::ui::Image::imageNamed("b2carrow_down"), Control::Normal);
    switchBtn_->addTarget(this, "showOrHihe:", Control::TouchUpInside, [this](Control&) { showOrHihe(); });
    addSubview(switchBtn_);

    addSubview(roundedCorner(Rect(0, 0, 10, 10), platform::ui::ShapeLayer::TopLeft));
    addSubview(roundedCorner(Rect(w - 10, 0, 10, 10), platform::ui::ShapeLayer::TopRight));
}

void BWSSScrollView::showOrHihe() {
    const bool open = !isMenuShow_;
    setIsMenuShow(open);
    // While the grid is open the arrow is turned half a turn, and it turns back when the grid
    // closes.
    if (switchBtn_)
        switchBtn_->setTransform(open ? AffineTransform::makeRotation(M_PI) : AffineTransform::identity());
}

void BWSSScrollView::setIsMenuShow(bool show) {
    if (show == isMenuShow_)
        return;
    isMenuShow_ = show;
    if (!dropDownView_)
        return;
    if (show) {
        backgroundView_->setHidden(false);
        indicatorView_->setHidden(true);
        dropDownView_->setHidden(false);
        for (auto& item : gridItems_) {
            // A grid item matches the selected strip item when its tag is 4000 higher; that item
            // turns red and every other grid item turns black.
            const bool selected = selectedItem_ != nullptr && item->tag == selectedItem_->tag + 4000;
            item->textColor = selected ? kSelectedRed : Color::blackColor();
            if (selected) {
                const Rect f = item->frame();
                const double titleWidth = platform::ui::TextMetric::widthOfText(item->text(), item->font);
                const Rect pin = indicatorView2_->frame();
                // The second pin goes 17 points before the centred title and 8 below the item's
                // top. A 98-point item at x 20 with a 30-point title puts the pin at x 37.
                indicatorView2_->setFrame(
                    Rect((f.width() - titleWidth) / 2 + f.x() - 17, f.y() + 8, pin.width(), pin.height()));
            }
        }
    } else {
        backgroundView_->setHidden(true);
        indicatorView_->setHidden(false);
        dropDownView_->setHidden(true);
    }
}

void BWSSScrollView::scrollToItem(const BWSSScrollMenuItem& item) {
    // Takes the item's left edge less the 20-point margin. If that lies in the first half of the
    // content the strip scrolls to it, otherwise to the end. With 600 points of content, an item
    // at 120 scrolls to 100 and one at 420 scrolls to the maximum offset.
    const double x = item.frame().x() - 20;
    const double contentWidth = scrollView_->contentSize().width;
    if (x < contentWidth - x)
        scrollView_->setContentOffset({x, 0}, true);
    else
        scrollView_->setContentOffset(scrollView_->maximumContentOffset(), true);
}

void BWSSScrollView::selectStripItem(BWSSScrollMenuItem& item) {
    if (&item == selectedItem_)
        return;
    item.textColor = kSelectedRed;
    if (selectedItem_ != nullptr)
        selectedItem_->textColor = Color::blackColor();
    selectedItem_ = &item;
    const Rect pin = indicatorView_->frame();
    // The pin keeps its y and size and only moves to 17 points before the item.
    indicatorView_->setFrame(Rect(item.frame().x() - 17, pin.y(), pin.width(), pin.height()));
}

void BWSSScrollView::didTapMenuItem(BWSSScrollMenuItem& item) {
    if (item.tag < kGridTag) {
        scrollToItem(item);
        selectStripItem(item);
        return;
    }
    switchBtn_->setTransform(AffineTransform::identity());
    // The strip item whose tag is 4000 below the tapped grid item is selected and
    // `selectStripItem` makes it red; every other strip item turns black.
    for (auto& strip : stripItems_) {
        if (strip->tag + 4000 == item.tag) {
            scrollToItem(*strip);
            selectStripItem(*strip);
        } else {
            strip->textColor = Color::blackColor();
        }
    }
    setIsMenuShow(false);
}

}  // namespace vomo
