/*
 * Declares a spinner view with a style, an optional color and an animating flag. Its visibility
 * follows animating only while hidesWhenStopped holds, and describe reports it as spinning or
 * stopped for screen dumps.
 */
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A spinner. While `hidesWhenStopped` holds it is hidden whenever it is not animating.
class ActivityIndicatorView : public View {
  public:
    enum class Style { WhiteLarge, White, Gray };

    static std::shared_ptr<ActivityIndicatorView> create(Style style = Style::White);
    explicit ActivityIndicatorView(Style style = Style::White);

    Style style() const { return style_; }
    // Changes only the style; the frame keeps the size chosen at construction.
    void setStyle(Style style) { style_ = style; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    // A plain field with no side effects when set.
    std::optional<Color> color;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    std::string className() const override { return "ActivityIndicatorView"; }
    std::string describe() const override { return className() + (animating_ ? " spinning" : " stopped"); }

  private:
    Style style_;
    // On by default, which is why a new spinner starts hidden.
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace platform::ui
