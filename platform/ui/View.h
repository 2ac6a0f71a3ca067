#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace platform::ui {

class GestureRecognizer;

/// A rectangle on screen with its state and its subviews: the headless stand-in of the platform's view.
/// Nothing is drawn; everything a shopper could see (frame, colours, texts of subclasses, hidden, alpha,
/// order of subviews) is kept so that tests and the terminal driver can read and operate the screen.
///
/// Views are held by std::shared_ptr (make them with `create` or std::make_shared). A view owns its
/// subviews; the superview is a weak back-reference, so dropping a view tree frees all of it. A view that
/// a controller owns names that controller as its next responder through `setOwningResponder`; the
/// controller clears it when it lets the view go.
class View : public Responder {
  public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };
    enum AutoresizingMask : unsigned {
        FlexibleNone = 0,
        FlexibleLeftMargin = 1,
        FlexibleWidth = 2,
        FlexibleRightMargin = 4,
        FlexibleTopMargin = 8,
        FlexibleHeight = 16,
        FlexibleBottomMargin = 32,
    };

    static std::shared_ptr<View> create(const Rect& frame = {});
    explicit View(const Rect& frame = {});
    ~View() override;

    // Geometry. The frame is in the superview's coordinates; the bounds are the view's own.
    Rect frame() const { return layer_.frame(); }
    void setFrame(const Rect& frame);
    Rect bounds() const { return layer_.bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return layer_.position; }
    void setCenter(Point center) { layer_.position = center; }
    AffineTransform transform() const { return layer_.transform; }
    void setTransform(const AffineTransform& transform) { layer_.transform = transform; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Appearance.
    double alpha() const { return layer_.opacity; }
    void setAlpha(double alpha) { layer_.opacity = alpha; }
    bool isHidden() const { return layer_.hidden; }
    virtual void setHidden(bool hidden) { layer_.hidden = hidden; }
    const std::optional<Color>& backgroundColor() const { return layer_.backgroundColor; }
    virtual void setBackgroundColor(std::optional<Color> color) { layer_.backgroundColor = color; }
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
    std::optional<Color> tintColor;
    ContentMode contentMode = ContentMode::ScaleToFill;
    /// How this view follows when its superview is resized (flexible margins and sizes share the change
    /// in proportion to their present values, equally when all are zero).
    unsigned autoresizingMask = FlexibleNone;
    bool autoresizesSubviews = true;

    // Identity.
    long tag = 0;
    /// What assistive technology reads out; the driver finds views by it.
    std::string accessibilityLabel;
    /// A stable name for tests and the driver.
    std::string accessibilityIdentifier;
    bool userInteractionEnabled = true;

    // Hierarchy.
    /// The superview, or null. Never owning: a view clears this link in its subviews when it goes.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    /// Adds `view` on top of the other subviews, taking it from its present superview first.
    void addSubview(std::shared_ptr<View> view);
    /// Inserts `view` at `index` (0 is the bottom; past the end means on top).
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    /// Puts `views` at the bottom, in their order (as `insertSubview(views[i], i)` one after another would),
    /// taking in those that are not subviews yet; the other subviews stay above them in their order. A list
    /// rearranges its rows this way in time linear in its subviews, however many rows it holds.
    void placeSubviewsAtBottom(const std::vector<std::shared_ptr<View>>& views);
    void insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex(std::size_t index1, std::size_t index2);
    void removeFromSuperview();
    /// Whether this view is `view` or lies inside it.
    bool isDescendantOfView(const View* view) const;
    /// Depth-first: this view first, then each subview's subtree in order. Null when none matches.
    View* viewWithTag(long tag);
    /// The shared pointer that holds this view (null when it was not made by a shared pointer).
    std::shared_ptr<View> sharedView();

    // Responder chain.
    /// The controller that owns this view, or null. Not owning; the controller clears it on teardown.
    Responder* owningResponder() const { return owningResponder_; }
    void setOwningResponder(Responder* owner) { owningResponder_ = owner; }
    /// The owning controller when there is one, else the superview.
    Responder* nextResponder() const override;
    /// Makes the first responder resign when it is this view or lies inside it (a text field then
    /// reports its end of editing before this returns). With `force`, a field that refuses is made to
    /// resign anyway. Returns whether no field inside is left editing.
    bool endEditing(bool force);

    // Coordinates.
    /// `point` given in this view's coordinates, converted to `view`'s (null: the top of this tree).
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    /// The deepest visible, interactive view that contains `point` (in this view's coordinates), or null.
    virtual View* hitTest(Point point);
    bool pointInside(Point point) const;

    // Layout.
    /// Lays out the subviews; runs on every layout pass that finds this view in need of layout.
    virtual void layoutSubviews() {}
    /// Marks the view for layout; the next layout pass over its tree (`layoutIfNeeded` on it or an
    /// ancestor, which the window runs before the screen is read) runs `layoutSubviews`.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// Runs `layoutSubviews` now when the view needs layout, then does the same for the subviews.
    void layoutIfNeeded();
    /// The size this view would like within `size`; the current size unless a subclass knows better.
    virtual Size sizeThatFits(Size size) const;
    /// Resizes the view to `sizeThatFits` its present size, keeping its origin.
    void sizeToFit();
    /// Called after the view moved to a new superview (or left one, then `superview()` is null).
    virtual void didMoveToSuperview() {}
    /// Called once when a view file has made this view and everything else in the file (outlets are set).
    virtual void awakeFromNib() {}

    // What the screen shows.
    /// The class name the screen dump and the driver show ("View", "Label", ...).
    virtual std::string className() const { return "View"; }
    /// The text this view shows to the shopper (a label's text, a button's present title, a field's
    /// text); empty for views that show no text of their own. The driver finds views by it.
    virtual std::string displayText() const { return {}; }
    /// One line about this view for the screen dump: class, then whatever a subclass adds.
    virtual std::string describe() const;
    /// Whether the shopper could see this view: neither it nor an ancestor is hidden or fully transparent.
    bool isVisible() const;

    // Gestures.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }
    /// Asked by a recogniser attached to this view before it begins; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

    // Animations. The headless platform shows no frames in between: the animation block runs at once,
    // so the end state is what everyone sees, and the completion runs (with `finished` true) on a later
    // turn of the main loop, never inside the call. Each call is recorded for tests.
    struct AnimationRecord {
        double duration = 0;
        double delay = 0;
        unsigned options = 0;
        /// For a spring animation: the damping ratio (0 for a plain animation) and the initial velocity.
        double springDamping = 0;
        double initialSpringVelocity = 0;
    };
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, double delay, unsigned options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    /// A spring animation: `damping` (0 to 1) and the initial `velocity` are recorded with the rest.
    static void animateWithDurationDelayUsingSpringWithDamping(
        double duration, double delay, double damping, double velocity, unsigned options,
        const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    /// Every animation started since the last `clearRecordedAnimations`, in order.
    static const std::vector<AnimationRecord>& recordedAnimations();
    static void clearRecordedAnimations();

  private:
    void adopt(const std::shared_ptr<View>& view);
    void resizeSubviews(Size before);
    std::ptrdiff_t indexOf(const View* view) const;
    Point originInRoot() const;

    Layer layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    Responder* owningResponder_ = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    bool needsLayout_ = true;
};

}  // namespace platform::ui
