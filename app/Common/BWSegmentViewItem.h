#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace vomo {

/// One tab button of a `BWSegmentView`: red title while clicked, dark grey otherwise. A row whose items
/// can be repeat-selected hears a second tap on the selected item, which toggles `repeatSelected`.
class BWSegmentViewItem : public platform::ui::Button {
  public:
    static std::shared_ptr<BWSegmentViewItem> create(const platform::ui::Rect& frame);
    explicit BWSegmentViewItem(const platform::ui::Rect& frame = {});

    bool isClicked() const { return clicked_; }
    /// Stores and recolours when the value changes, or always when `canRepeatSelected` is on.
    void setClicked(bool clicked);
    bool isCanRepeatSelected() const { return canRepeatSelected_; }
    void setCanRepeatSelected(bool can) { canRepeatSelected_ = can; }
    bool isRepeatSelected() const { return repeatSelected_; }
    void setRepeatSelected(bool repeat) { repeatSelected_ = repeat; }

    std::string className() const override { return "BWSegmentViewItem"; }

  private:
    bool clicked_ = false;
    bool canRepeatSelected_ = false;
    bool repeatSelected_ = false;
};

}  // namespace vomo
