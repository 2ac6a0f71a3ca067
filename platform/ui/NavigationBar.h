#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {

class BarButtonItem;
class NavigationItem;

/// The bar at the top of a navigation stack. It shows the top controller's navigation item: its custom
/// views (title view, custom bar items) become the bar's subviews, so the driver finds and taps them like
/// any view; plain items and the back button are read from the item. Besides the platform's own state
/// (tint, translucency, shadow image, title attributes), it keeps the overlay the screens lay over it: a
/// background colour with an alpha, the alpha of its items and a vertical offset. Owned by its navigation
/// controller.
class NavigationBar : public View {
  public:
    /// A navigation bar's height, without the status bar above it.
    static constexpr double kHeight = 44;

    /// The title look of every navigation bar, set once by screens.
    struct Appearance {
        std::optional<Font> titleFont;
        std::optional<Color> titleColor;
    };
    static Appearance& appearance();

    NavigationBar();
    ~NavigationBar() override;

    std::optional<Color> barTintColor;
    bool translucent = true;
    /// Null: the platform's hairline; an image (an empty one hides the line) replaces it.
    ImagePtr shadowImage;
    ImagePtr backgroundImage;
    std::optional<Font> titleFont;
    std::optional<Color> titleColor;

    // The overlay laid over the bar.
    std::optional<Color> overlayColor;
    double elementsAlpha = 1;
    double translationY = 0;
    /// Sets the overlay's colour and alpha (clear with 0 lets only a screen's own background show).
    void setBackgroundColorWithAlpha(const Color& color, double alpha) {
        overlayColor = color.colorWithAlphaComponent(alpha);
    }

    /// The item shown, and the title of the back button (empty when there is no back button).
    NavigationItem* topItem() const { return topItem_; }
    const std::string& backTitle() const { return backTitle_; }
    bool showsBackButton() const { return showsBack_; }
    /// Shows `item` (null: nothing), with a back button titled `backTitle` when `showsBack`.
    void showItem(NavigationItem* item, bool showsBack, std::string backTitle);

    /// Where the bar shows a part of its item, in the bar's own coordinates. `item` is null for the back
    /// button and for the title.
    struct Placement {
        const BarButtonItem* item = nullptr;
        Rect frame;
    };
    /// The back button's place when it shows (its arrow, and its title unless moved out of sight).
    std::optional<Rect> backButtonFrame() const;
    /// The title's (or the title view's) place, between the items.
    Rect titleFrame() const;
    /// The places of the left and right items, spaces left out, from the edges inwards.
    std::vector<Placement> itemPlacements() const;
    /// Places the custom views as the phone does: items from the edges inwards, the title view centred.
    void layoutSubviews() override;

    std::string className() const override { return "NavigationBar"; }
    /// "< 返回 | 商品详情 | [取消]": back button, title (or "[title view]"), items from the edges inwards.
    std::string describe() const override;

  private:
    struct Layout {
        std::optional<Rect> back;
        Rect title;
        std::vector<Placement> items;
    };
    Layout computeLayout() const;
    void rebuild();

    NavigationItem* topItem_ = nullptr;
    bool showsBack_ = false;
    std::string backTitle_;
};

}  // namespace platform::ui
