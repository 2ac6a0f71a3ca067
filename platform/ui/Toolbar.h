#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A bar of items (the bar above a keyboard with "取消" and "完成", action bars). The items' custom
/// views become its subviews and are placed from the left: fixed spaces take their width, flexible
/// spaces share what is left, text items take their title's width plus 20.
class Toolbar : public View {
  public:
    enum class BarStyle { Default, Black };

    static std::shared_ptr<Toolbar> create(const Rect& frame = {});
    explicit Toolbar(const Rect& frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle = BarStyle::Default;
    bool translucent = true;
    std::optional<Color> barTintColor;

    /// The item's frame in the bar after the last layout (zero for items not in the bar).
    Rect frameOfItem(const BarButtonItem* item) const;

    void layoutSubviews() override;
    /// The present width by 44.
    Size sizeThatFits(Size size) const override { return Size{size.width, 44}; }
    std::string className() const override { return "Toolbar"; }
    std::string describe() const override;

  private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<Rect> frames_;
};

}  // namespace platform::ui
