#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWSSScrollMenuItemDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace platform::ui

namespace vomo {

class BWSSScrollMenuItem;

/// A horizontal category strip: the selected title is red with a pin before it, and a switch button at
/// the right opens a grid of every category under "  切换分类" over a dimmed backdrop. It tells nobody
/// of a selection; the owner reads `selectedItem`.
///
/// Add the menu to the top-most screen's view before setting the titles: the backdrop goes into that view
/// just below the menu (and stays there until the menu's owner removes it).
class BWSSScrollView : public platform::ui::View, public BWSSScrollMenuItemDelegate {
  public:
    static const platform::ui::Color kSelectedRed;

    static std::shared_ptr<BWSSScrollView> create(const platform::ui::Rect& frame);
    explicit BWSSScrollView(const platform::ui::Rect& frame = {});
    ~BWSSScrollView() override;

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    bool isMenuShow() const { return isMenuShow_; }
    /// A new value opens or closes the grid.
    void setIsMenuShow(bool show);
    /// The switch button's action: toggles the grid and turns the arrow.
    void showOrHihe();

    void didTapMenuItem(BWSSScrollMenuItem& item) override;

    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<platform::ui::View>& dropDownView() const { return dropDownView_; }
    const std::shared_ptr<platform::ui::Button>& switchBtn() const { return switchBtn_; }
    BWSSScrollMenuItem* selectedItem() const { return selectedItem_; }
    const std::shared_ptr<platform::ui::ImageView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<platform::ui::ImageView>& indicatorView2() const { return indicatorView2_; }
    const std::vector<std::shared_ptr<BWSSScrollMenuItem>>& stripItems() const { return stripItems_; }
    const std::vector<std::shared_ptr<BWSSScrollMenuItem>>& gridItems() const { return gridItems_; }

    std::string className() const override { return "BWSSScrollView"; }

  private:
    void scrollToItem(const BWSSScrollMenuItem& item);
    void selectStripItem(BWSSScrollMenuItem& item);

    std::vector<std::string> titles_;
    bool isMenuShow_ = false;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::View> backgroundView_;
    std::shared_ptr<platform::ui::View> dropDownView_;
    std::shared_ptr<platform::ui::Button> switchBtn_;
    BWSSScrollMenuItem* selectedItem_ = nullptr;
    std::shared_ptr<platform::ui::ImageView> indicatorView_;
    std::shared_ptr<platform::ui::ImageView> indicatorView2_;
    std::vector<std::shared_ptr<BWSSScrollMenuItem>> stripItems_;
    std::vector<std::shared_ptr<BWSSScrollMenuItem>> gridItems_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vomo
