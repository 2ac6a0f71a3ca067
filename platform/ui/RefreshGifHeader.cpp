/*
 * Adds a picture sequence to the pull-to-refresh header. An image view on its left shows pictures
 * chosen by state. `setImages` stores a list per state and reapplies the current state, so
 * pictures set for that state show at once. On each state change, the first picture of that
 * state's list is shown. While idle, the pull fraction picks a frame from the idle list.
 */
#include "platform/ui/RefreshGifHeader.h"

#include <algorithm>

namespace platform::ui {

std::shared_ptr<RefreshGifHeader> RefreshGifHeader::headerWithRefreshingTarget(const void* target,
                                                                               std::string actionName,
                                                                               Action action) {
    return std::make_shared<RefreshGifHeader>(target, std::move(actionName), std::move(action));
}

RefreshGifHeader::RefreshGifHeader(const void* target, std::string actionName, Action action)
    : RefreshHeader(target, std::move(actionName), std::move(action)), gifView_(ImageView::create()) {}

void RefreshGifHeader::prepare() {
    RefreshHeader::prepare();
    addSubview(gifView_);
}

void RefreshGifHeader::placeSubviews() {
    RefreshHeader::placeSubviews();
    // The image view covers the strip's left part: a strip 375 wide gives 127.5.
    gifView_->setFrame(Rect(0, 0, frame().width() / 2 - 60, frame().height()));
}

void RefreshGifHeader::setImages(std::vector<ImagePtr> images, RefreshState state) {
    images_[state] = std::move(images);
    setState(this->state());
}

void RefreshGifHeader::setState(RefreshState state) {
    RefreshHeader::setState(state);
    auto it = images_.find(state);
    // A state with no pictures keeps whatever picture was shown before.
    if (it != images_.end() && !it->second.empty()) {
        gifView_->setImage(it->second.front());
    }
}

void RefreshGifHeader::setPullingPercent(double percent) {
    RefreshHeader::setPullingPercent(percent);
    if (state() != RefreshState::Idle) {
        return;
    }
    auto it = images_.find(RefreshState::Idle);
    if (it == images_.end() || it->second.empty()) {
        return;
    }
    const auto count = it->second.size();
    // Example: with 10 idle pictures, a pull of 0.35 gives index 3, a pull of 1 or more gives 9,
    // and a negative pull gives 0.
    const auto index =
        std::min(count - 1, static_cast<std::size_t>(std::max(percent, 0.0) * static_cast<double>(count)));
    gifView_->setImage(it->second[index]);
}

}  // namespace platform::ui
