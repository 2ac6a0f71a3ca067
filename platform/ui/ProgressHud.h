#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A heads-up display: a box over a whole view that shows a spinner or a short text while something is
/// under way. It covers the view it was added to and, while it takes touches (`userInteractionEnabled`,
/// the default), swallows every touch to that view; with touches off they pass through to the view below.
///
/// The view it is added to owns it. A hide ends it at once (the headless platform draws no fade): it turns
/// invisible and, with `removeFromSuperViewOnHide`, leaves its view. A hide asked for before the minimum
/// show time has passed waits for the rest of it. Delayed hides hold the display weakly, so one that was
/// dropped in the meantime is not kept alive; the first hide that runs wins and later ones do nothing.
class ProgressHud : public View {
  public:
    enum class Mode { Indeterminate, Text };

    /// Makes a display the size of `view`, adds it on top of `view`'s subviews and shows it.
    static std::shared_ptr<ProgressHud> showHUDAddedTo(View& view, bool animated);
    /// The display on `view`: the last added among its direct subviews, or null.
    static std::shared_ptr<ProgressHud> HUDForView(View& view);
    /// Hides the display on `view`, which then leaves the view; returns whether there was one.
    static bool hideHUDForView(View& view, bool animated);

    explicit ProgressHud(const Rect& frame = {});

    Mode mode() const { return mode_; }
    /// The mode, text and font lay the display out again: a text shown anew on a display that still
    /// shows gets a box of its own size.
    void setMode(Mode mode);
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(std::string text);
    const Font& labelFont() const { return label_->font; }
    void setLabelFont(const Font& font);
    const std::shared_ptr<Label>& label() const { return label_; }

    /// Room between the box's edge and its content, in points.
    double margin = 20;
    /// Seconds the display stays at least, once shown.
    double minShowTime = 0;
    /// The box's colour; none means the platform's default dark box.
    std::optional<Color> color;
    double cornerRadius = 10;
    /// How far the box sits below the centre of the covered view.
    double yOffset = 0;
    bool removeFromSuperViewOnHide = false;

    void show(bool animated);
    void hide(bool animated);
    /// Hides after `delay` seconds (each call schedules its own hide).
    void hide(bool animated, double delay);
    /// Shown and not yet hidden.
    bool isShowing() const { return showing_; }
    /// Whether the last show or hide was animated.
    bool lastAnimated() const { return animated_; }

    /// Centres the label in the covered view, moved down by `yOffset`.
    void layoutSubviews() override;
    std::string className() const override { return "ProgressHud"; }
    std::string displayText() const override { return labelText(); }
    std::string describe() const override;

  private:
    void finishHide();

    std::shared_ptr<Label> label_;
    Mode mode_ = Mode::Indeterminate;
    bool showing_ = false;
    bool animated_ = false;
    double shownAt_ = 0;
    /// Bumped on every show, so that a hide waiting out the minimum show time of an earlier showing
    /// does not end a later one.
    std::uint64_t generation_ = 0;
};

}  // namespace platform::ui
