#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class SimpleTabDataSource;
class SimpleTabDelegate;

/// A strip of equal-width title tabs with a sliding underline, for switching between two or more lists.
/// The tabs are built once, when the data source is set; every tap is reported to the delegate, even a
/// tap on the tab already selected. The data source and the delegate are not owned; whoever sets them
/// clears them before they go.
class SimpleTab : public platform::ui::View {
  public:
    /// A strip made in code: `height` is the frame's height and the rule under it the frame's width.
    static std::shared_ptr<SimpleTab> create(const platform::ui::Rect& frame);
    explicit SimpleTab(const platform::ui::Rect& frame = {});

    /// A strip from an interface file: 44 high, with a rule as wide as the screen.
    void awakeFromNib() override;

    SimpleTabDataSource* dataSource() const { return dataSource_; }
    /// Builds the tabs when `dataSource` is not the present one. Set it before the delegate.
    void setDataSource(SimpleTabDataSource* dataSource);
    SimpleTabDelegate* delegate() const { return delegate_; }
    void setDelegate(SimpleTabDelegate* delegate) { delegate_ = delegate; }

    long numOfItem = 0;
    double height = 0;
    /// The tab last reported to the delegate.
    long currentSelectedIndex() const { return currentSelectedIndex_; }
    const std::shared_ptr<platform::ui::View>& bottomLine() const { return bottomLine_; }

    void initItemsAndBottomLine(long count);
    void itemClick(platform::ui::Button& button);

    std::string className() const override { return "SimpleTab"; }

  private:
    void initWithFrame(const platform::ui::Rect& frame);
    void addRule(double y, double width);

    SimpleTabDataSource* dataSource_ = nullptr;
    SimpleTabDelegate* delegate_ = nullptr;
    long currentSelectedIndex_ = 0;
    std::shared_ptr<platform::ui::View> bottomLine_;
};

}  // namespace vomo
