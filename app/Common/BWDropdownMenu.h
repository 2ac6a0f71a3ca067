#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {
class NavigationController;
class TableView;
class VisualEffectView;
}  // namespace platform::ui

namespace vomo {

class BWDropdownMenuCellItem;

/// A pop-over menu: a rounded panel with a small upward arrow near its top right, filled with a colour or
/// made of a dark blur cut to that shape, holding rows of an optional icon and a title. It lives inside a
/// full-screen transparent catcher laid over a navigation controller's view: a tap or drag outside the
/// rows closes it; a tap on a row closes it and calls the row's call-back. The catcher (which holds the
/// menu) belongs to that navigation controller's view, and the menu holds it weakly; without a navigation
/// controller the menu keeps the catcher but is not put inside it. The owner opens the menu with
/// `setIsMenuShow`.
///
/// The headless platform draws nothing; the panel's outline is worked out on each layout pass and kept as
/// a path (`shapePath`).
class BWDropdownMenu : public platform::ui::View,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate,
                       public platform::ui::GestureRecognizerDelegate {
  public:
    /// One step of the panel's outline. `ArcTo` turns at `point` towards `to` with `radius`, as the
    /// platform's tangent arcs do.
    struct PathElement {
        enum class Kind { MoveTo, LineTo, ArcTo };
        Kind kind = Kind::LineTo;
        platform::ui::Point point;
        platform::ui::Point to;
        double radius = 0;
        bool operator==(const PathElement&) const = default;
    };

    /// A closed menu with `items`, laid over `currentNav`'s view (by default the navigation controller of
    /// the top-most screen).
    static std::shared_ptr<BWDropdownMenu> dropdownMenuViewFrame(
        const platform::ui::Rect& frame, std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items,
        platform::ui::NavigationController* currentNav = nullptr);
    explicit BWDropdownMenu(const platform::ui::Rect& frame = {});
    ~BWDropdownMenu() override;
    /// From an interface file: builds the parts, over the top-most screen's navigation controller.
    void awakeFromNib() override;

    const std::vector<std::shared_ptr<BWDropdownMenuCellItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items);
    unsigned long selectedIndex() const { return selectedIndex_; }
    /// Also closes the menu.
    void setSelectedIndex(unsigned long index);
    bool isMenuShow() const { return isMenuShow_; }
    void setIsMenuShow(bool show);
    platform::ui::NavigationController* currentNav() const { return currentNav_; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    double cornerRadius = 5;
    double arrowCornerRadius = 10;
    double arrowAngle = 80;
    double arrowConstant = 10;
    platform::ui::Point arrowPosition() const { return arrowPosition_; }
    platform::ui::Color backgroundDrawingColor = platform::ui::Color::blackColor();

    double cellHeight = 0;
    std::optional<platform::ui::Color> cellColor;
    std::optional<platform::ui::Color> textColor;
    std::optional<platform::ui::Font> textFont;
    std::optional<platform::ui::Color> cellSeparatorColor;

    platform::ui::View& contentView();
    platform::ui::VisualEffectView& effectView();
    /// The catcher; null once the navigation view that holds it is gone.
    std::shared_ptr<platform::ui::View> backgroundView() const { return backgroundView_.lock(); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    /// The panel's outline for the present bounds and shape settings.
    std::vector<PathElement> shapePath() const;
    /// The colour the panel was last filled with; none while translucent.
    const std::optional<platform::ui::Color>& filledColor() const { return filledColor_; }

    void layoutSubviews() override;
    std::string className() const override { return "BWDropdownMenu"; }

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         platform::ui::IndexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;
    bool shouldReceiveTouch(platform::ui::GestureRecognizer&, platform::ui::View& touchedView) override;

  private:
    void build(platform::ui::NavigationController* nav);
    double rowHeight() const { return cellHeight > 0 ? cellHeight : 40; }
    void updateScrolling();
    void draw();

    std::vector<std::shared_ptr<BWDropdownMenuCellItem>> items_;
    unsigned long selectedIndex_ = 0;
    bool isMenuShow_ = false;
    platform::ui::NavigationController* currentNav_ = nullptr;
    bool translucent_ = false;
    platform::ui::Point arrowPosition_{0.84, 0};
    std::shared_ptr<platform::ui::View> contentView_;
    std::shared_ptr<platform::ui::VisualEffectView> effectView_;
    // The navigation view owns the catcher and the catcher the menu; without a navigation view the menu
    // owns the catcher and stays out of it.
    std::weak_ptr<platform::ui::View> backgroundView_;
    std::shared_ptr<platform::ui::View> ownedCatcher_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::optional<platform::ui::Color> filledColor_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vomo
