#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace platform::ui {
class Button;
class ViewController;
}  // namespace platform::ui

namespace vomo {

/// Pages side by side in a horizontally paging area under a strip of tab titles. The selected title takes
/// the selected colour and an underline (or an icon) that follows the page area while the shopper swipes;
/// a tap on a title scrolls to its page. Each page is the view of a controller the page view makes from a
/// class name (through the class registry) the first time that page becomes current, passing it the
/// page's parameter under the key "parameter"; the page view keeps every controller it made, and never
/// makes one twice. The owner reads `selectIndex`; there is no delegate.
///
/// All layout uses the frame given at creation. The margins, the font, the buttons and the switches count
/// only when set before the first layout pass.
class HYPageView : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
  public:
    static constexpr const char* kAlreadyCreated = "HYPAGEVIEW_AlreadyCreated";

    /// Titles and class names pair by index; `parameters` may be shorter, or absent.
    static std::shared_ptr<HYPageView> initWithFrame(const platform::ui::Rect& frame,
                                                     std::vector<std::string> titles,
                                                     std::vector<std::string> viewControllers,
                                                     std::optional<std::vector<std::string>> parameters);
    HYPageView(const platform::ui::Rect& frame, std::vector<std::string> titles,
               std::vector<std::string> viewControllers, std::optional<std::vector<std::string>> parameters);
    ~HYPageView() override;

    std::optional<platform::ui::Font> font;
    const platform::ui::Color& selectedColor() const { return selectedColor_; }
    /// Also colours the underline and the titles as if page 0 were selected.
    void setSelectedColor(const platform::ui::Color& color);
    const platform::ui::Color& unselectedColor() const { return unselectedColor_; }
    void setUnselectedColor(const platform::ui::Color& color);
    double leftSpace = 20;
    double rightSpace = 20;
    double minSpace = 20;
    double topSpace = 20;
    std::shared_ptr<platform::ui::Button> leftButton;
    std::shared_ptr<platform::ui::Button> rightButton;
    long selectIndex = 0;
    bool isAdapteNavigationBar = true;
    bool isAnimated = false;
    bool isButtonIcon = false;
    bool isTranslucent = true;
    bool isAverage = true;

    /// Scrolls to page `index` and makes it current and selected.
    void moveItem(long index);
    void touchAction(platform::ui::Button& button);
    void updateSelectedPage(long index);

    // The parts, for the owner's tests and the driver; null until the first layout pass.
    const std::shared_ptr<platform::ui::View>& topTabView() const { return topTabView_; }
    const std::shared_ptr<platform::ui::ScrollView>& topTabScrollView() const { return topTabScrollView_; }
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::View>& indicatorView() const { return indicator_; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return buttons_; }
    const std::vector<std::shared_ptr<platform::ui::ViewController>>& strongArray() const {
        return strongArray_;
    }
    const std::vector<std::string>& viewControllerNames() const { return viewControllers_; }
    long currentPage() const { return currentPage_; }

    void layoutSubviews() override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    std::string className() const override { return "HYPageView"; }

  private:
    struct Owner {
        platform::ui::ViewController* controller = nullptr;
        bool hasNavigation = false;
        bool barShown = false;
    };
    Owner findOwner() const;
    platform::ui::ScrollView& pageArea();
    platform::ui::View& barBackground();
    platform::ui::ScrollView& titleStrip();
    /// Every change, even to the same value, runs the reaction, as an observer of the property would.
    void setCurrentPage(long page);
    void currentPageChanged(long page);

    platform::ui::Rect initialFrame_;
    std::vector<std::string> titles_;
    std::vector<std::string> viewControllers_;
    std::optional<std::vector<std::string>> parameters_;
    platform::ui::Color selectedColor_ = platform::ui::Color::colorWithRGB255(65, 105, 225);
    platform::ui::Color unselectedColor_ = platform::ui::Color::blackColor();
    long currentPage_ = 0;
    Owner owner_;
    std::shared_ptr<platform::ui::View> topTabView_;
    std::shared_ptr<platform::ui::ScrollView> topTabScrollView_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::View> indicator_;
    std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
    std::vector<std::shared_ptr<platform::ui::ViewController>> strongArray_;
    std::vector<double> titleWidths_;
    std::vector<double> titleCenters_;
    double stripWidth_ = 0;
    double contentWidth_ = 0;
    std::vector<float> centerSlopes_;
    std::vector<float> centerIntercepts_;
    std::vector<float> widthSlopes_;
    std::vector<float> widthIntercepts_;
};

}  // namespace vomo
