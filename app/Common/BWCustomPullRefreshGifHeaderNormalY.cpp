/*
 * A subclass of the app's refresh header that adds only its own factory and a placeSubviews
 * override, which runs the parent's layout and then sets the frame's y again.
 */
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"

namespace vomo {

std::shared_ptr<BWCustomPullRefreshGifHeaderNormalY>
BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(const void* target, std::string actionName,
                                                                Action action) {
    return std::make_shared<BWCustomPullRefreshGifHeaderNormalY>(target, std::move(actionName),
                                                                 std::move(action));
}

BWCustomPullRefreshGifHeaderNormalY::BWCustomPullRefreshGifHeaderNormalY(const void* target,
                                                                         std::string actionName,
                                                                         Action action)
    : BWCustomPullRefreshGifHeader(target, std::move(actionName), std::move(action)) {}

void BWCustomPullRefreshGifHeaderNormalY::placeSubviews() {
    // The parent has already set y to minus the height, so setting it again leaves the frame as
    // the parent left it: a 60-point header stays at y -60.
    BWCustomPullRefreshGifHeader::placeSubviews();
    platform::ui::Rect f = frame();
    f.origin.y = -f.height();
    setFrame(f);
}

}  // namespace vomo
