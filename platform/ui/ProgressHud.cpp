/*
 * Creates, finds and hides heads-up displays on a view, and lays out their label. `show` marks the
 * display as showing, stamps the time and bumps `generation_`. `hide` then either finishes at once
 * or, inside the minimum show time, posts a delayed `finishHide` tagged with that generation.
 * `finishHide` is the one place that clears `showing_`, turns the display invisible and, if asked,
 * takes it off its view. The static helpers find a display by searching a view's subviews, and
 * `hideHUDForView` also marks it for removal.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/foundation/MainLoop.h"

namespace platform::ui {

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(View& view, bool animated) {
    auto hud = std::make_shared<ProgressHud>(view.bounds());
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHud> ProgressHud::HUDForView(View& view) {
    const auto& subviews = view.subviews();
    // The search runs from the back, so when a view holds several displays the last one added is
    // returned.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(*it)) {
            return hud;
        }
    }
    return nullptr;
}

bool ProgressHud::hideHUDForView(View& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) {
        return false;
    }
    // This is set before `hide`, so the display leaves its view whether `finishHide` runs now or
    // after the minimum show time.
    hud->removeFromSuperViewOnHide = true;
    hud->hide(animated);
    return true;
}

ProgressHud::ProgressHud(const Rect& frame) : View(frame), label_(Label::create()) {
    label_->font = Font::boldSystemFontOfSize(16);
    label_->textColor = Color::whiteColor();
    label_->numberOfLines = 0;
    label_->textAlignment = TextAlignment::Center;
    addSubview(label_);
    // A new display starts hidden; only `show` makes it visible.
    setHidden(true);
}

void ProgressHud::setMode(Mode mode) {
    mode_ = mode;
    setNeedsLayout();
}

void ProgressHud::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHud::setLabelFont(const Font& font) {
    label_->font = font;
    setNeedsLayout();
}

void ProgressHud::show(bool animated) {
    animated_ = animated;
    showing_ = true;
    // Example: shown at t=0 as generation 1, then hidden at 0.2 with `minShowTime` 1, which posts
    // a finish tagged 1. Shown again at 0.5, it becomes generation 2, so the posted finish at 1.0
    // sees 2≠1 and leaves the new showing alone.
    ++generation_;
    shownAt_ = foundation::MainLoop::main().now();
    setHidden(false);
    setAlpha(1);
}

void ProgressHud::hide(bool animated) {
    // Hiding a display that is not showing does nothing.
    if (!showing_) {
        return;
    }
    animated_ = animated;
    const double shownFor = foundation::MainLoop::main().now() - shownAt_;
    // Example: with `minShowTime` 1.5 and 0.4 seconds shown, the finish is posted 1.1 seconds
    // later.
    if (minShowTime > 0 && shownFor < minShowTime) {
        std::weak_ptr<View> weak = sharedView();
        foundation::MainLoop::main().postAfter(minShowTime - shownFor, [weak, generation = generation_] {
            auto self = std::static_pointer_cast<ProgressHud>(weak.lock());
            if (self && self->generation_ == generation) {
                self->finishHide();
            }
        });
        return;
    }
    finishHide();
}

void ProgressHud::hide(bool animated, double delay) {
    std::weak_ptr<View> weak = sharedView();
    // Each call posts its own hide, and that hide applies the minimum show time again when it
    // runs.
    foundation::MainLoop::main().postAfter(delay, [weak, animated] {
        if (auto self = std::static_pointer_cast<ProgressHud>(weak.lock())) {
            self->hide(animated);
        }
    });
}

void ProgressHud::finishHide() {
    // The guard makes a second finish a no-op, for example a posted one after an immediate hide.
    if (!showing_) {
        return;
    }
    showing_ = false;
    setAlpha(0);
    setHidden(true);
    if (removeFromSuperViewOnHide) {
        // `keep` holds a strong reference, because removing the display from its view may drop the
        // only owner while this method is still running.
        auto keep = sharedView();
        removeFromSuperview();
    }
}

void ProgressHud::layoutSubviews() {
    const Rect area = bounds();
    // The label is as wide as the bounds less four margins, with height found by `sizeToFit`.
    // Example: 320 wide with margin 20 gives 240.
    label_->setFrame(Rect(0, 0, area.width() - 4 * margin, 0));
    label_->sizeToFit();
    label_->setCenter(Point{area.x() + area.width() / 2, area.y() + area.height() / 2 + yOffset});
}

std::string ProgressHud::describe() const {
    // Produces, for example, `ProgressHud text "Loading" (touches pass)`.
    std::string line = className() + (mode_ == Mode::Text ? " text" : " spinner");
    if (!labelText().empty()) {
        line += " \"" + labelText() + "\"";
    }
    if (!userInteractionEnabled) {
        line += " (touches pass)";
    }
    return line;
}

}  // namespace platform::ui
