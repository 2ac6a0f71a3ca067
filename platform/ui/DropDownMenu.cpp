/*
 * DropDownMenu builds one title button per column from the data source. tapColumn drops that
 * column's row buttons below the bar, and when any row has items those rows take the left half and
 * an item list takes the right half. open_ (the open column), openRow_ (the row whose items show),
 * selected_ (each column's chosen path) and the button vectors are shared by every method;
 * clearLists and hideMenu tear the lists down. Choices reach the delegate through
 * didSelectRowAtIndexPath, and tap-driven opening and closing through menuDIdTappedAndMenuHeight.
 * Columns exist only after setDataSource or reloadData, so taps before that are ignored.
 */
#include "platform/ui/DropDownMenu.h"

#include <algorithm>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {
namespace {

// A custom button's title is white unless told otherwise, and the menu lies on white: its texts are dark,
// the chosen one stands out.
void colourTitles(Button& button) {
    // Dark grey in the normal state and orange in the selected state, so the open column and the
    // chosen row or item stand out.
    button.setTitleColor(Color::colorWithWhite(0.2), Control::Normal);
    button.setTitleColor(Color::colorWithRGB255(235, 90, 40), Control::Selected);
}

std::shared_ptr<Button> listButton(const std::string& title, const std::string& imageName,
                                   const Rect& frame) {
    // Builds a row or item button; an image is set only for a non-empty name.
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->setTitle(title, Control::Normal);
    colourTitles(*button);
    button->setBackgroundColor(Color::whiteColor());
    if (!imageName.empty()) {
        button->setImage(Image::imageNamed(imageName), Control::Normal);
    }
    button->contentHorizontalAlignment = Control::HorizontalAlignment::Left;
    return button;
}
}  // namespace

DropDownMenu::DropDownMenu(Point origin, double width, double height, bool showsBackdrop)
    : View(Rect(origin, Size{width, height})), showsBackdrop_(showsBackdrop) {
    setBackgroundColor(Color::whiteColor());
}

void DropDownMenu::setDataSource(DropDownMenuDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void DropDownMenu::reloadData() {
    // Closing first keeps a stale open_ from indexing the rebuilt columns.
    hideMenu();
    for (auto& button : columns_) {
        button->removeFromSuperview();
    }
    columns_.clear();
    selected_.clear();
    // A null data source gives no columns.
    const long count = dataSource_ != nullptr ? dataSource_->numberOfColumnsInMenu(*this) : 0;
    // A 300-wide bar with 3 columns gives buttons 100 wide at x 0, 100 and 200; zero columns skips
    // the division.
    const double width = count > 0 ? bounds().width() / static_cast<double>(count) : 0;
    for (long c = 0; c < count; ++c) {
        auto button = Button::create(Button::ButtonType::Custom,
                                     Rect(width * static_cast<double>(c), 0, width, bounds().height()));
        colourTitles(*button);
        button->addTarget(this, "menuTapped:", Control::TouchUpInside, [this, c](Control&) { tapColumn(c); });
        addSubview(button);
        columns_.push_back(button);
        // Each column starts on row 0 with no item.
        selected_.push_back(DropDownIndexPath{c, 0, -1});
        // Set after the selected_ entry is pushed, because titleOfColumn reads it.
        button->setTitle(titleOfColumn(c), Control::Normal);
    }
}

void DropDownMenu::tapColumn(long column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    // Tapping the open column's title closes the menu.
    if (open_ == column) {
        closeByTap();
        return;
    }
    clearLists();
    open_ = column;
    columns_[static_cast<std::size_t>(column)]->setSelected(true);
    showRows();
    tellHeight();
}

void DropDownMenu::tapRow(long row) {
    if (!open_ || row < 0 || row >= static_cast<long>(rows_.size())) {
        return;
    }
    const long column = *open_;
    // dataSource_ is not null here, because a column can only be open after the data source built
    // it.
    const long items = dataSource_->numberOfItemsInRow(*this, row, column);
    DropDownIndexPath path{column, row, -1};
    // A row with items changes no choice and keeps the menu open; the delegate still gets the path
    // with item -1 below.
    if (items > 0) {
        // The row alone is reported too; the choice is made once an item is picked.
        showItems(row);
        tellHeight();
    } else {
        // A row without items becomes the choice and the column's title.
        selected_[static_cast<std::size_t>(column)] = path;
        columns_[static_cast<std::size_t>(column)]->setTitle(titleOfColumn(column), Control::Normal);
        closeByTap();
    }
    // The delegate hears of the choice after the menu has closed and reported height 0.
    if (delegate_ != nullptr) {
        delegate_->didSelectRowAtIndexPath(*this, path);
    }
}

void DropDownMenu::tapItem(long item) {
    if (!open_ || !openRow_ || item < 0 || item >= static_cast<long>(items_.size())) {
        return;
    }
    const long column = *open_;
    DropDownIndexPath path{column, *openRow_, item};
    // Picking an item records column, open row and item, replacing any earlier choice in this
    // column.
    selected_[static_cast<std::size_t>(column)] = path;
    columns_[static_cast<std::size_t>(column)]->setTitle(titleOfColumn(column), Control::Normal);
    closeByTap();
    if (delegate_ != nullptr) {
        delegate_->didSelectRowAtIndexPath(*this, path);
    }
}

void DropDownMenu::closeByTap() {
    hideMenu();
    if (delegate_ != nullptr) {
        // Closing by a tap always reports height 0 and isExpand false.
        delegate_->menuDIdTappedAndMenuHeight(*this, 0, false);
    }
}

void DropDownMenu::tellHeight() {
    if (delegate_ != nullptr) {
        delegate_->menuDIdTappedAndMenuHeight(*this, droppedHeight(), true);
    }
}

double DropDownMenu::droppedHeight() const {
    if (!open_) {
        return 0;
    }
    // The taller list sets the height: 3 rows and 5 items give 44 × 5 = 220.
    return kRowHeight * static_cast<double>(std::max(rows_.size(), items_.size()));
}

void DropDownMenu::hideMenu() {
    clearLists();
    // The range check skips deselecting when open_ no longer matches a column button.
    if (open_ && *open_ < columnCount()) {
        columns_[static_cast<std::size_t>(*open_)]->setSelected(false);
    }
    open_.reset();
}

DropDownIndexPath DropDownMenu::selectedIndexPath(long column) const {
    if (column < 0 || column >= static_cast<long>(selected_.size())) {
        // An unknown column reports row -1, which no real row has.
        return DropDownIndexPath{column, -1, -1};
    }
    return selected_[static_cast<std::size_t>(column)];
}

std::string DropDownMenu::titleOfColumn(long column) const {
    if (dataSource_ == nullptr || column < 0 || column >= static_cast<long>(selected_.size())) {
        return {};
    }
    auto path = selected_[static_cast<std::size_t>(column)];
    auto* self = const_cast<DropDownMenu*>(this);  // the data source protocol takes the menu as mutable
    // A stored row that the data source no longer has gives an empty title.
    if (dataSource_->numberOfRowsInColumn(*self, column) <= path.row) {
        return {};
    }
    // With an item chosen, the title is the item's title; otherwise it is the row's title.
    return path.hasItem() ? dataSource_->titleForItemsInRowAtIndexPath(*self, path)
                          : dataSource_->titleForRowAtIndexPath(*self, path);
}

void DropDownMenu::showRows() {
    const long column = *open_;
    const long count = dataSource_->numberOfRowsInColumn(*this, column);
    // One row with items is enough to split the width between rows and items.
    const bool twoLevels = [&] {
        for (long r = 0; r < count; ++r) {
            if (dataSource_->numberOfItemsInRow(*this, r, column) > 0) {
                return true;
            }
        }
        return false;
    }();
    // A 320-wide menu gives 160-wide rows beside 160-wide items.
    const double width = twoLevels ? bounds().width() / 2 : bounds().width();
    if (showsBackdrop_) {
        const double screenHeight = foundation::Screen::main().height;
        // The backdrop starts at the bar's bottom edge, spans the menu's width and is a whole
        // screen tall.
        backdrop_ = View::create(Rect(0, bounds().height(), bounds().width(), screenHeight));
        backdrop_->setBackgroundColor(Color::colorWithWhite(0, 0.3));
        auto tap = std::make_shared<TapGestureRecognizer>();
        // A tap on the backdrop closes the menu the same way as a tap on the open title, so the
        // delegate is told.
        tap->addTarget([this](GestureRecognizer&) { closeByTap(); });
        backdrop_->addGestureRecognizer(tap);
        addSubview(backdrop_);
    }
    for (long r = 0; r < count; ++r) {
        DropDownIndexPath path{column, r, -1};
        auto button =
            listButton(dataSource_->titleForRowAtIndexPath(*this, path),
                       dataSource_->imageNameForRowAtIndexPath(*this, path),
                       Rect(0, bounds().height() + kRowHeight * static_cast<double>(r), width, kRowHeight));
        // Marks the column's current chosen row.
        button->setSelected(selected_[static_cast<std::size_t>(column)].row == r);
        button->addTarget(this, "rowTapped:", Control::TouchUpInside, [this, r](Control&) { tapRow(r); });
        addSubview(button);
        rows_.push_back(button);
    }
    const auto chosen = selected_[static_cast<std::size_t>(column)];
    // Reopening a column whose choice is an item shows that row's items again.
    if (twoLevels && chosen.hasItem()) {
        showItems(chosen.row);
    }
}

void DropDownMenu::showItems(long row) {
    // Tapping another row replaces the item list shown before.
    for (auto& button : items_) {
        button->removeFromSuperview();
    }
    items_.clear();
    openRow_ = row;
    const long column = *open_;
    const long count = dataSource_->numberOfItemsInRow(*this, row, column);
    // Items always take the right half, starting at x = width.
    const double width = bounds().width() / 2;
    const auto chosen = selected_[static_cast<std::size_t>(column)];
    for (long i = 0; i < count; ++i) {
        DropDownIndexPath path{column, row, i};
        auto button = listButton(
            dataSource_->titleForItemsInRowAtIndexPath(*this, path),
            dataSource_->imageNameForItemsInRowAtIndexPath(*this, path),
            Rect(width, bounds().height() + kRowHeight * static_cast<double>(i), width, kRowHeight));
        // Only the exact chosen path, meaning same column, row and item, is marked.
        button->setSelected(chosen == path);
        button->addTarget(this, "itemTapped:", Control::TouchUpInside, [this, i](Control&) { tapItem(i); });
        addSubview(button);
        items_.push_back(button);
    }
}

void DropDownMenu::clearLists() {
    if (backdrop_) {
        backdrop_->removeFromSuperview();
        // A tap on the backdrop closes the menu from inside the backdrop's own recogniser, which must
        // outlive the tap: the backdrop goes on the next turn.
        foundation::MainLoop::main().post([gone = std::move(backdrop_)] {});
        backdrop_.reset();
    }
    for (auto& button : rows_) {
        button->removeFromSuperview();
    }
    for (auto& button : items_) {
        button->removeFromSuperview();
    }
    rows_.clear();
    items_.clear();
    // With the lists gone, no row's items are shown, so tapItem ignores taps until a row is tapped
    // again.
    openRow_.reset();
}

}  // namespace platform::ui
