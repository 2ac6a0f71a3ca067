#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWScrollMenuItemDelegate.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class ScrollView;
}

namespace vomo {

class BWScrollMenuItem;
class BWScrollMenuViewDataSource;
class BWScrollMenuViewDelegate;

/// A horizontal strip of titles with a red underline under the selected one; a newly selected title
/// grows and darkens frame by frame while the old one shrinks back. Tells its delegate the index of a
/// tapped title. Set the data source, then the titles. The data source and delegate are not owned;
/// whoever sets them clears them before they go.
class BWScrollMenuView : public platform::ui::View, public BWScrollMenuItemDelegate {
  public:
    static std::shared_ptr<BWScrollMenuView> create(const platform::ui::Rect& frame);
    explicit BWScrollMenuView(const platform::ui::Rect& frame = {});
    ~BWScrollMenuView() override;

    BWScrollMenuViewDataSource* dataSource = nullptr;
    BWScrollMenuViewDelegate* delegate = nullptr;
    const std::vector<std::string>& titles() const { return titles_; }
    /// Builds the strip for the data source's number of titles (at most the titles given).
    void setTitles(std::vector<std::string> titles);
    /// 0 spreads the spare width evenly; 1 centres the titles.
    unsigned long layoutMode = 0;
    double speedFactor = 0;

    long titlesCount();
    double normalSize() const { return 17; }
    double selectedSize() const { return 20; }
    platform::ui::Color normalColor() const { return platform::ui::Color::blackColor(); }
    platform::ui::Color selectedColor() const { return platform::ui::Color::blackColor(); }

    /// Selects the title without telling the delegate.
    void selectItemAtIndex(long index);
    void didTapMenuItem(BWScrollMenuItem& item) override;

    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<platform::ui::Rect>& itemsframes() const { return itemsframes_; }
    const std::vector<std::shared_ptr<BWScrollMenuItem>>& items() const { return items_; }
    BWScrollMenuItem* selectedItem() const { return selectedItem_; }
    const std::shared_ptr<platform::ui::View>& indicatorView() const { return indicatorView_; }

    /// Re-centres the strip after the frame changed.
    void layoutSubviews() override;
    std::string className() const override { return "BWScrollMenuView"; }

  private:
    void select(BWScrollMenuItem& item);

    std::vector<std::string> titles_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::vector<platform::ui::Rect> itemsframes_;
    std::vector<std::shared_ptr<BWScrollMenuItem>> items_;
    BWScrollMenuItem* selectedItem_ = nullptr;
    std::shared_ptr<platform::ui::View> indicatorView_;
};

}  // namespace vomo
