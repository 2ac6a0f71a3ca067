/*
 * Draws a five-star rating bar and lets a tap or drag change it. Both ways of making the bar, in
 * code or from an interface file, end in one build step. That step lays the empty stars in a
 * bottom layer and the filled stars in a clipping top layer, and wires a tap and a pan recogniser
 * back to the bar. Every change to the rating, whether set from code or from a gesture, goes
 * through fillTo. fillTo resizes the top layer to (slot + 1) star widths, so that width alone
 * decides how many filled stars show.
 */
#include "app/Mall/QKB2CRatingBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

// kStarCount is how many stars are drawn; kMaxStars is the highest rating a gesture may store.
constexpr int kStarCount = 5;
constexpr std::int64_t kMaxStars = 5;

// Prints a rect as "{{x, y}, {w, h}}" for the wake-up log line.
std::string boundsText(const Rect& r) {
    std::ostringstream out;
    out << "{{" << r.x() << ", " << r.y() << "}, {" << r.width() << ", " << r.height() << "}}";
    return out.str();
}

}  // namespace

std::shared_ptr<QKB2CRatingBar> QKB2CRatingBar::create(const Rect& frame) {
    auto bar = std::make_shared<QKB2CRatingBar>(frame);
    bar->initWithFrame();
    return bar;
}

QKB2CRatingBar::QKB2CRatingBar(const Rect& frame) : View(frame) {}

void QKB2CRatingBar::initWithFrame() {
    const Rect frame = this->frame();
    // A 140-point-wide bar gives 20-point slots.
    starWidth = frame.width() / 7;
    // The stars take the middle five of seven slots.
    build(bounds(), Rect(), starWidth * static_cast<double>(0.8f), "bt_star_b", starWidth * 1.5,
          frame.height() / 2);
}

void QKB2CRatingBar::awakeFromNib() {
    View::awakeFromNib();
    platform::foundation::logLine("RatingBar->awakeFromNib bounds :" + boundsText(bounds()));
    // With fixed 18-point slots the star centres fall at 9, 27, 45, 63 and 81, and the 90-point
    // top layer starts wide enough to show all five filled stars.
    starWidth = 18;
    build(Rect(0, 0, 90, 14), Rect(0, 0, 90, 14), static_cast<double>(11.4f), "qkb2c_星级1", 9, 7);
}

void QKB2CRatingBar::build(const Rect& bottomFrame, const Rect& topFrame, double side,
                           const char* filledImage, double firstCentreX, double centreY) {
    setBackgroundColor(Color::whiteColor());
    bottomView = View::create(bottomFrame);
    topView = View::create(topFrame);
    topView->setClipsToBounds(true);
    bottomView->userInteractionEnabled = false;
    topView->userInteractionEnabled = false;
    userInteractionEnabled = true;
    addSubview(bottomView);
    addSubview(topView);

    // The view holds its recognisers, so they never outlive it.
    auto tapRecognizer = std::make_shared<platform::ui::TapGestureRecognizer>();
    tapRecognizer->addTarget([this](platform::ui::GestureRecognizer& recognizer) {
        tap(static_cast<platform::ui::TapGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(tapRecognizer);
    auto panRecognizer = std::make_shared<platform::ui::PanGestureRecognizer>();
    panRecognizer->addTarget([this](platform::ui::GestureRecognizer& recognizer) {
        pan(static_cast<platform::ui::PanGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(panRecognizer);

    for (int i = 0; i < kStarCount; ++i) {
        const platform::ui::Point centre{firstCentreX + starWidth * i, centreY};
        auto empty = platform::ui::ImageView::create(Rect(0, 0, side, side));
        empty->setCenter(centre);
        empty->setImage(platform::ui::Image::imageNamed("bt_star_a"));
        bottomView->addSubview(empty);
        auto filled = platform::ui::ImageView::create(empty->frame());
        filled->setCenter(centre);
        filled->setImage(platform::ui::Image::imageNamed(filledImage));
        topView->addSubview(filled);
    }
    enableInteractive = true;
}

// For a code bar with 20-point slots, a rating of 3 makes the top layer 80 points wide, which
// covers the first three stars, centred at 30, 50 and 70.
void QKB2CRatingBar::setStarNumber(std::int64_t number) {
    if (number == starNumber_)
        return;
    starNumber_ = number;
    fillTo(number);
}

void QKB2CRatingBar::setViewColor(const Color& color) {
    if (viewColor_ == color)
        return;
    viewColor_ = color;
    setBackgroundColor(color);
    if (topView)
        topView->setBackgroundColor(color);
    if (bottomView)
        bottomView->setBackgroundColor(color);
}

std::optional<std::int64_t> QKB2CRatingBar::slotAt(double x) const {
    // With a zero slot width the division gives infinity or NaN, which is rejected below; clamping
    // keeps the cast to an integer in range.
    const double slot = std::trunc(x / starWidth);
    // A bar with no width has no slots: the division gives no number to cut.
    if (!std::isfinite(slot))
        return std::nullopt;
    constexpr double kFarSlot = 1e12;
    return static_cast<std::int64_t>(std::clamp(slot, -kFarSlot, kFarSlot));
}

void QKB2CRatingBar::fillTo(std::int64_t slot) {
    // The height is always kFilledHeight, whatever the bar's own height.
    if (topView)
        topView->setFrame(Rect(0, 0, static_cast<double>(slot + 1) * starWidth, kFilledHeight));
}

// Tapping works even on the current rating. The fill follows the raw slot, but the stored rating
// is capped at kMaxStars. For example, with 20-point slots a tap at x 130 gives slot 6, fills 140
// points and stores 5.
void QKB2CRatingBar::tap(platform::ui::TapGestureRecognizer& recognizer) {
    if (!enableInteractive)
        return;
    const auto slot = slotAt(recognizer.locationInView(this).x);
    if (!slot)
        return;
    fillTo(*slot);
    starNumber_ = std::min(*slot, kMaxStars);
}

// A drag redraws only when it enters a new slot from 0 to kMaxStars; any other position, or the
// slot already stored, is ignored.
void QKB2CRatingBar::pan(platform::ui::PanGestureRecognizer& recognizer) {
    if (!enableInteractive)
        return;
    const auto slot = slotAt(recognizer.locationInView(this).x);
    if (!slot || *slot < 0 || *slot > kMaxStars || *slot == starNumber_)
        return;
    fillTo(*slot);
    starNumber_ = *slot;
}

}  // namespace vomo
