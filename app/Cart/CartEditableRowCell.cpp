/*
 * Builds the shared edit-mode row. The constructor sizes the row to the screen width, clears its
 * margins and insets, clips it, and creates the delete button just past the right edge. It then
 * slides the button out through the same setter that edit mode uses. The setter stores the offset,
 * moves the button, hides it once it is fully out if the row asks for that, and lets the subclass
 * re-place its views.
 */
#include "app/Cart/CartEditableRowCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

CartEditableRowCell::CartEditableRowCell(std::string reuseIdentifier, double height, SlidOut slidOut)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)), slidOut_(slidOut) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, height});
    layoutMargins = {};
    separatorInset = {};
    setClipsToBounds(true);
    // The button starts at x equal to the row's width, just outside the right edge, where clipping
    // keeps it out of sight.
    deleteBtn = Button::create(Button::ButtonType::Custom, Rect{width, 0, kDeleteBtnWidth, height});
    deleteBtn->setTitle("删除", Control::Normal);
    deleteBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    deleteBtn->setBackgroundColor(Color::redColor());
    setDeleteBtnTrailingConstraint(-kDeleteBtnWidth);
}

void CartEditableRowCell::setDeleteBtnTrailingConstraint(double offset) {
    deleteBtnTrailing_ = offset;
    auto frame = deleteBtn->frame();
    // x = row width − button width − offset. On a 375-wide row, offset 0 puts the button at 321,
    // fully in; offset -54 puts it at 375, just past the edge.
    frame.origin.x = bounds().size.width - frame.size.width - offset;
    deleteBtn->setFrame(frame);
    if (slidOut_ == SlidOut::Hidden) {
        // The button is hidden only when slid out by at least its full width, so any partial slide
        // keeps it visible.
        deleteBtn->setHidden(offset <= -frame.size.width);
    }
    // When called from the constructor, this virtual call reaches only the empty base version, not
    // a subclass override.
    deleteBtnDidSlide();
}

}  // namespace vomo
