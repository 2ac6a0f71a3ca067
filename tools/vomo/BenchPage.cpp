/*
 * Builds a test page for one app control that no app screen shows, and presents it in a navigation
 * controller over the topmost view controller. present checks the arguments and records the
 * control's settings. viewDidLoad then places the control and, above or below it, a log view. Each
 * delegate callback, and each finished touch on the rating bar, goes through list. list redraws
 * the log from messages_ so that the newest lines that fit are shown. The destructor clears the
 * control delegate pointers that still point at the page, because the controls are shared and may
 * outlive it.
 */
#include "tools/vomo/BenchPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Mall/QKB2CCustomStepper.h"
#include "app/Mall/QKB2CCustomToolbar.h"
#include "app/Mall/QKB2CRatingBar.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchEvent.h"
#include "platform/ui/Window.h"

namespace vomo::tools {

namespace ui = platform::ui;
using ui::Rect;

namespace {

constexpr const char* kStepper = "QKB2CCustomStepper";
constexpr const char* kRatingBar = "QKB2CRatingBar";
constexpr const char* kToolbar = "QKB2CCustomToolbar";

/// Below the status bar and the navigation bar.
constexpr double kContentTop = 64;
constexpr double kMargin = 20;
constexpr double kLineHeight = 20;
constexpr double kLineStep = 24;

// Accepts only if strtol consumed the whole text: "12" and "-3" give numbers, "12a" gives nothing.
// strtol also skips leading blanks, so " 7" gives 7.
std::optional<long> wholeNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' ? std::optional<long>(value) : std::nullopt;
}

/// "140x14": a width and a height of 1 to 2000 points.
std::optional<ui::Size> sizeOf(const std::string& text) {
    // Splits at the first 'x': "140x14" gives 140 by 14, while "140x" and "3x3000" give nothing
    // (an empty part, and a part above 2000).
    const std::size_t by = text.find('x');
    if (by == std::string::npos)
        return std::nullopt;
    auto length = [](const std::string& part) -> std::optional<double> {
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        // Also turns away "inf" and "nan", which strtod reads in full as non-finite values.
        if (part.empty() || *end != '\0' || !std::isfinite(value) || value < 1 || value > 2000)
            return std::nullopt;
        return value;
    };
    const auto width = length(text.substr(0, by));
    const auto height = length(text.substr(by + 1));
    if (!width || !height)
        return std::nullopt;
    return ui::Size{*width, *height};
}

}  // namespace

const char* BenchPage::usage() {
    return "usage: bench QKB2CCustomStepper | bench QKB2CRatingBar WIDTHxHEIGHT|nib | bench "
           "QKB2CCustomToolbar "
           "TYPE [AMOUNT]";
}

std::optional<std::string> BenchPage::present(const std::vector<std::string>& args) {
    if (args.empty())
        return usage();
    const std::string& name = args[0];
    // Built with new because the constructor is private, which make_shared cannot reach; the page
    // must be owned by a shared_ptr because viewDidLoad and placeControl call shared_from_this and
    // weak_from_this.
    std::shared_ptr<BenchPage> page(new BenchPage(name));
    // The stepper takes no arguments, so there is nothing to record.
    if (name == kStepper && args.size() == 1) {
    } else if (name == kRatingBar && args.size() == 2 && (args[1] == "nib" || sizeOf(args[1]))) {
        // For "nib", sizeOf gives nothing, so barSize_ stays empty and placeControl takes its
        // fixed-size awakeFromNib path.
        page->barSize_ = sizeOf(args[1]);
    } else if (name == kToolbar && (args.size() == 2 || args.size() == 3) && wholeNumber(args[1])) {
        // wholeNumber was already checked in the condition, so dereferencing it here is sound;
        // AMOUNT is kept as text and later goes unchanged to setTotalMoney.
        page->toolbarType_ = *wholeNumber(args[1]);
        if (args.size() == 3)
            page->amount_ = args[2];
    } else {
        return usage();
    }
    auto window = ui::ScreenDriver::window();
    // The page goes over the topmost controller of the root, so it covers whatever is presented at
    // the moment.
    ui::ViewController* top = window && window->rootViewController()
                                  ? window->rootViewController()->topestViewController()
                                  : nullptr;
    if (top == nullptr)
        return std::string("nothing on screen to open the bench over");
    auto navigation = std::make_shared<ui::NavigationController>(page);
    top->presentViewController(navigation, false);
    // The presentation can be refused; an unset presentingViewController afterwards is how that is
    // detected.
    if (navigation->presentingViewController() == nullptr)
        return std::string("the bench cannot be opened over this screen");
    return std::nullopt;
}

BenchPage::~BenchPage() {
    // Clears a pointer only if it still names this page, so a delegate set by someone else is left
    // alone.
    if (stepper_ && stepper_->delegate == this)
        stepper_->delegate = nullptr;
    if (toolbar_) {
        if (toolbar_->delegate == this)
            toolbar_->delegate = nullptr;
        if (toolbar_->stepper->delegate == this)
            toolbar_->stepper->delegate = nullptr;
    }
}

void BenchPage::viewDidLoad() {
    setTitle(name_);
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem().setLeftBarButtonItem(
        ui::BarButtonItem::initWithTitle("返回", ui::BarButtonItem::Style::Plain, [this](ui::BarButtonItem&) {
            // The page holds this action; it must outlive its own dismissal.
            const auto keep = shared_from_this();
            // Ends any typing in the stepper's field before the page goes away.
            view()->endEditing(true);
            dismissViewControllerAnimated(false);
        }));
    auto control = placeControl();
    control->accessibilityIdentifier = name_;
    view()->addSubview(control);

    const Rect screen = ui::Screen::mainScreen().bounds();
    // A toolbar sits at the screen's bottom, so the log starts under the navigation bar at 84 and
    // ends 20 points above the toolbar. Other controls sit at the top, so the log starts 20 below
    // them: for the stepper, 84 + 30 + 20 = 134, down to 20 above the screen's bottom.
    const double top = toolbar_ ? kContentTop + kMargin : control->frame().maxY() + kMargin;
    const double bottom = toolbar_ ? toolbar_->frame().y() - kMargin : screen.height() - kMargin;
    // A negative height is clamped to 0 when the space runs out.
    log_ = ui::View::create(Rect(kMargin, top, screen.width() - 2 * kMargin, std::max(0.0, bottom - top)));
    view()->addSubview(log_);
}

std::shared_ptr<ui::View> BenchPage::placeControl() {
    const Rect screen = ui::Screen::mainScreen().bounds();
    const double top = kContentTop + kMargin;
    if (name_ == kStepper) {
        // As the goods-detail bar holds it.
        stepper_ = QKB2CCustomStepper::create(Rect(kMargin, top, 150, 30));
        stepper_->delegate = this;
        return stepper_;
    }
    if (name_ == kRatingBar) {
        // A given size goes through create; "nib" instead builds the bar at 90 by 14 and runs
        // awakeFromNib on it.
        if (barSize_) {
            ratingBar_ = QKB2CRatingBar::create(Rect(kMargin, top, barSize_->width, barSize_->height));
        } else {
            ratingBar_ = std::make_shared<QKB2CRatingBar>(Rect(kMargin, top, 90, 14));
            ratingBar_->awakeFromNib();
        }
        // The renderer draws both star pictures alike, in the tint around them: grey empty stars show the
        // rating in a picture.
        ratingBar_->bottomView->tintColor = ui::Color::lightGrayColor();
        // After the bar's own action, so the line shows the rating the touch left.
        const std::weak_ptr<ui::Responder> weak = weak_from_this();
        // The closures hold a weak pointer, so the recognizers, which live in the bar, do not keep
        // the page alive; after the page is gone a touch lists nothing.
        for (const auto& recognizer : ratingBar_->gestureRecognizers()) {
            recognizer->addTarget([weak](ui::GestureRecognizer& touch) {
                auto self = weak.lock();
                if (self && touch.state() == ui::GestureRecognizer::State::Ended) {
                    // The cast holds because the weak pointer came from this BenchPage.
                    auto& page = static_cast<BenchPage&>(*self);
                    page.list("stars " + std::to_string(page.ratingBar_->starNumber()));
                }
            });
        }
        return ratingBar_;
    }
    // Spans the full width, 44 points high, at the screen's bottom.
    toolbar_ = QKB2CCustomToolbar::create(Rect(0, screen.height() - 44, screen.width(), 44));
    toolbar_->setType(toolbarType_);
    if (amount_)
        toolbar_->setTotalMoney(*amount_);
    toolbar_->delegate = this;
    // The toolbar holds a stepper of its own; its messages are listed too.
    toolbar_->stepper->delegate = this;
    return toolbar_;
}

// Each call removes all the labels and rebuilds them, so the shown lines always follow messages_.
void BenchPage::list(std::string line) {
    messages_.push_back(std::move(line));
    const double width = log_->bounds().width();
    const auto fit = static_cast<std::size_t>(
        std::max(1.0, std::floor((log_->bounds().height() + kLineStep - kLineHeight) / kLineStep)));
    while (!log_->subviews().empty())
        log_->subviews().back()->removeFromSuperview();
    // Only the newest `fit` lines are shown; older ones stay in messages_, which keeps growing.
    const std::size_t first = messages_.size() > fit ? messages_.size() - fit : 0;
    for (std::size_t i = first; i < messages_.size(); ++i) {
        auto label =
            ui::Label::create(Rect(0, static_cast<double>(i - first) * kLineStep, width, kLineHeight));
        label->font = ui::Font::systemFontOfSize(14);
        label->setText(messages_[i]);
        log_->addSubview(label);
    }
}

void BenchPage::VomoCustomStepperBtnClick(ui::Button& button, const ui::TouchEvent& /*event*/) {
    // The button's tag tells which stepper button sent the message.
    list("VomoCustomStepperBtnClick " + std::to_string(button.tag));
}

void BenchPage::VomoCustomStepperTFDoneClick(ui::TextField& field) {
    list("VomoCustomStepperTFDoneClick " + field.text());
    // The number is taken: typing is over.
    field.resignFirstResponder();
}

void BenchPage::VomoCustomStepperMoveView(bool moveUp, ui::TextField& /*field*/) {
    list(std::string("VomoCustomStepperMoveView ") + (moveUp ? "true" : "false"));
}

void BenchPage::VomoCustomToolbarBtnClickWithTag(ui::Button& button, long toolbarType) {
    list("VomoCustomToolbarBtnClickWithTag " + std::to_string(button.tag) + " " +
         std::to_string(toolbarType));
}

}  // namespace vomo::tools
