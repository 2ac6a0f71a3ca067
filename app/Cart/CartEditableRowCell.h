#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

/// A row of the cart that edit mode gives a delete button: the red "删除" button, `kDeleteBtnWidth` wide and
/// as high as the row, slides in over the row's right edge. The row clips what lies past its edges. The
/// goods row (`CartListItemCell`) and a shop's footer (`CartItemFooterCell`) are its two members; each adds
/// `deleteBtn` over its other views.
class CartEditableRowCell : public platform::ui::TableViewCell {
  public:
    static constexpr double kDeleteBtnWidth = 54;

    std::shared_ptr<platform::ui::Button> deleteBtn;

    /// The delete button's trailing offset: 0 slides it in over the row's right edge, -54 out of sight.
    double deleteBtnTrailingConstraint() const { return deleteBtnTrailing_; }
    void setDeleteBtnTrailingConstraint(double offset);

  protected:
    /// What becomes of the delete button slid out of sight.
    enum class SlidOut {
        /// Hidden as well: it can be neither seen nor tapped.
        Hidden,
        /// Only clipped: it stays in the row, where a screen reader still finds it by its name.
        Clipped,
    };

    /// A row `height` high across the screen, its delete button made and slid out.
    CartEditableRowCell(std::string reuseIdentifier, double height, SlidOut slidOut);
    /// Places what must stay clear of the delete button wherever it has just slid to (nothing here).
    virtual void deleteBtnDidSlide() {}

  private:
    SlidOut slidOut_;
    double deleteBtnTrailing_ = -kDeleteBtnWidth;
};

}  // namespace vomo
