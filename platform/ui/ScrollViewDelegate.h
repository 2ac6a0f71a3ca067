#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

class ScrollView;

/// What a scroll view tells its delegate as it scrolls. Every call does nothing by default.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    /// The finger lifts; `velocity` is the content offset's (positive while it grows) and
    /// `targetContentOffset` is where the content will come to rest, which the delegate may change.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

}  // namespace platform::ui
