#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Hears the category buttons of a `ClassifyNaviCell`; the entry's index is the button's tag − 2000.
class ClassifyNaviCellDelegate {
  public:
    virtual ~ClassifyNaviCellDelegate() = default;
    virtual void classifyNaviCellBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
