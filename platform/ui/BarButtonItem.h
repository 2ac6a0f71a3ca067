#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace platform::ui {

class View;

/// One item of a navigation bar or toolbar: a plain text or image item with an action, a custom view (whose
/// own controls handle taps), or a fixed space that shifts its neighbours by `width` (negative widths pull
/// them towards the edge). Items are shared by the navigation item that lists them; the action is the
/// owner's and usually captures the owning screen weakly.
class BarButtonItem {
  public:
    enum class Style { Plain, Bordered, Done };
    enum class Kind { Title, Image, CustomView, FixedSpace, FlexibleSpace };
    using Action = std::function<void(BarButtonItem&)>;

    /// App-wide look of bar button items inside navigation bars, set once at start-up by screens.
    struct Appearance {
        /// The normal-state title font; unset means the platform's default.
        std::optional<Font> titleFont;
        /// The offset of back-button titles (the screens move them out of sight with (0, -60)).
        Point backButtonTitlePositionAdjustment;
    };
    static Appearance& appearance();

    static std::shared_ptr<BarButtonItem> initWithTitle(std::string title, Style style, Action action);
    static std::shared_ptr<BarButtonItem> initWithImage(ImagePtr image, Style style, Action action);
    static std::shared_ptr<BarButtonItem> initWithCustomView(std::shared_ptr<View> customView);
    /// A fixed space of `width` points (the screens use -16, -7, -5 and 0).
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) { image_ = std::move(image); }
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color) { tintColor_ = color; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }

    /// What a tap on a title or image item does: runs the action when the item is enabled. Returns whether
    /// an action ran. Custom-view items and spaces do nothing here; their views take the taps.
    bool tap();

    /// "[取消]", "[img:name]", "[custom]" or "[space -16]", for the screen dump.
    std::string describe() const;

  private:
    explicit BarButtonItem(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string title_;
    ImagePtr image_;
    Style style_ = Style::Plain;
    std::optional<Color> tintColor_;
    std::shared_ptr<View> customView_;
    double width_ = 0;
    bool enabled_ = true;
    long tag_ = 0;
    Action action_;
};

}  // namespace platform::ui
