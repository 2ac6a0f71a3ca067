#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A view whose content is larger than itself; the content offset is the origin of its bounds.
///
/// `drag` is a shopper's drag, with the platform's calls in order: the pan recogniser begins (the view
/// and the recogniser's delegate may refuse, then nothing scrolls), `scrollViewWillBeginDragging`, the
/// content follows the finger one to one (`scrollViewDidScroll`; past the edges only when it bounces),
/// `scrollViewWillEndDragging` with the resting offset (the nearest page when paging, else the
/// offset brought back within the content), `scrollViewDidEndDragging` (decelerating when the content
/// still has to move) and, when it does, `scrollViewWillBeginDecelerating`, the move, and
/// `scrollViewDidEndDecelerating`. The deceleration completes within the call.
///
/// The delegate is not owned; whoever sets it clears it before it goes. The pan recogniser has no
/// delegate of its own; a subclass that wants a say sets itself.
class ScrollView : public View {
  public:
    static std::shared_ptr<ScrollView> create(const Rect& frame = {});
    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    /// The room kept around the content: the screen's own, plus what its controller adds for the bars
    /// over the scroll view (`systemContentInsets`).
    EdgeInsets contentInset;
    EdgeInsets scrollIndicatorInsets;
    bool pagingEnabled = false;
    bool scrollEnabled = true;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool scrollsToTop = true;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    const Size& contentSize() const { return contentSize_; }
    /// Sets the size of the content. As on the phone, an offset left beyond the end of content that got
    /// shorter is pulled back to the end (or to the top when the content is shorter than the view), unless
    /// the shopper is dragging; then the content-size observers hear of it.
    void setContentSize(Size size);

    /// The part of the insets that the controller of the screen adds for the bars over this scroll view
    /// (`ViewController::automaticallyAdjustsScrollViewInsets`); the rest is the screen's.
    const EdgeInsets& systemContentInsets() const { return systemInsets_; }
    /// Replaces that part: the content and indicator insets change by the difference, as on the phone. A
    /// scroll view that shows the top of its content (offset 0 or above) shows it again below the new top
    /// inset; one scrolled into its content stays where it is. Nothing moves during a drag.
    void setSystemContentInsets(const EdgeInsets& insets);

    Point contentOffset() const { return bounds().origin; }
    /// Moves the content; `scrollViewDidScroll` follows when the offset changed. An animated move ends
    /// with `scrollViewDidEndScrollingAnimation` on a later turn of the main loop.
    void setContentOffset(Point offset, bool animated = false);
    /// The smallest and largest offsets that keep the content (with its insets) in view.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    /// Scrolls the least needed to show `rect` (in content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    /// A drag by `translation` (a finger moving down gives a positive y and shows content above),
    /// released with the finger's `velocity`, in `steps` equal moves. The delegate's will-end-dragging
    /// gets the content's velocity (the opposite sign: positive when the offset grows). Returns false when
    /// nothing scrolled because the view cannot scroll or the pan did not begin.
    bool drag(Point translation, Point velocity = {}, int steps = 1);

    /// Calls `observer` after every change of the content offset, whoever made it (the pull-to-refresh
    /// header and footer follow drags this way). `owner` names the observer for removal.
    void addContentOffsetObserver(const void* owner, std::function<void(ScrollView&)> observer);
    /// Calls `observer` after every change of the content size (the load-more footer keeps to the
    /// content's end this way).
    void addContentSizeObserver(const void* owner, std::function<void(ScrollView&)> observer);
    /// Removes the offset and size observers of `owner`.
    void removeContentOffsetObservers(const void* owner);

    std::string className() const override { return "ScrollView"; }

  protected:
    /// Called after every change of the content offset, before the delegate and the observers hear of it
    /// (a table keeps its floating section headers in place here).
    virtual void contentOffsetDidChange() {}
    /// Where a drag released at `offset` with the content moving at `velocity` comes to rest.
    virtual Point restingOffset(Point offset, Point velocity) const;

  private:
    using Observers = std::vector<std::pair<const void*, std::function<void(ScrollView&)>>>;
    static void notify(const Observers& observers, ScrollView& view);

    Size contentSize_;
    EdgeInsets systemInsets_;
    Observers offsetObservers_;
    Observers sizeObservers_;
    ScrollViewDelegate* delegate_ = nullptr;
    std::shared_ptr<PanGestureRecognizer> pan_;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace platform::ui
