#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace platform::ui {

class DropDownMenu;

/// A place in the menu: a column, a row of that column and, for rows with a second level, an item of
/// that row (`item` is -1 for the row itself).
struct DropDownIndexPath {
    long column = 0;
    long row = 0;
    long item = -1;

    bool hasItem() const { return item >= 0; }
    bool operator==(const DropDownIndexPath&) const = default;
};

class DropDownMenuDataSource {
  public:
    virtual ~DropDownMenuDataSource() = default;
    virtual long numberOfColumnsInMenu(DropDownMenu&) { return 1; }
    virtual long numberOfRowsInColumn(DropDownMenu& menu, long column) = 0;
    virtual std::string titleForRowAtIndexPath(DropDownMenu& menu, const DropDownIndexPath& indexPath) = 0;
    virtual std::string imageNameForRowAtIndexPath(DropDownMenu&, const DropDownIndexPath&) { return {}; }
    virtual std::string detailTextForRowAtIndexPath(DropDownMenu&, const DropDownIndexPath&) { return {}; }
    /// Rows with items open a second list instead of closing the menu.
    virtual long numberOfItemsInRow(DropDownMenu&, long /*row*/, long /*column*/) { return 0; }
    virtual std::string titleForItemsInRowAtIndexPath(DropDownMenu&, const DropDownIndexPath&) { return {}; }
    virtual std::string imageNameForItemsInRowAtIndexPath(DropDownMenu&, const DropDownIndexPath&) {
        return {};
    }
    virtual std::string detailTextForItemsInRowAtIndexPath(DropDownMenu&, const DropDownIndexPath&) {
        return {};
    }
};

class DropDownMenuDelegate {
  public:
    virtual ~DropDownMenuDelegate() = default;
    /// A choice: a row without items, an item, and also a tap on a row that has items (then `item` is -1).
    virtual void didSelectRowAtIndexPath(DropDownMenu& menu, const DropDownIndexPath& indexPath) = 0;
    /// A tap opened the menu or changed its dropped lists (`isExpand` true, `height` the height of the lists
    /// below the bar), or closed it (false, 0). Closing it from code (`hideMenu`, `reloadData`) tells
    /// nothing.
    virtual void menuDIdTappedAndMenuHeight(DropDownMenu& /*menu*/, double /*height*/, bool /*isExpand*/) {}
};

/// A bar of column titles; tapping one drops its list of rows down below the bar (and, for the chosen
/// row, the list of its items beside it). Choosing a row without items or an item closes the menu and
/// shows the choice as the column's title; a row with items stays open on its items. Every choice reaches
/// the delegate, and so does every opening and closing made by a tap. While open, a grey backdrop covers
/// what lies below the lists (a tap on it closes the menu), unless the menu was made without one. Column
/// titles, rows and items are buttons, so the driver taps them by their text. Data source and delegate
/// are not owned.
class DropDownMenu : public View {
  public:
    static constexpr double kRowHeight = 44;

    DropDownMenu(Point origin, double width, double height, bool showsBackdrop = true);

    void setDataSource(DropDownMenuDataSource* dataSource);
    void setDelegate(DropDownMenuDelegate* delegate) { delegate_ = delegate; }
    /// Asks the data source again; every column goes back to its first row and the menu closes.
    void reloadData();

    /// The column whose list is open, if any.
    std::optional<long> openColumn() const { return open_; }
    /// A tap on a column's title: opens its list, or closes it when it is the open one.
    void tapColumn(long column);
    /// A tap on a row of the open list. Out of range, or with nothing open, does nothing.
    void tapRow(long row);
    /// A tap on an item of the open row's second list.
    void tapItem(long item);
    /// Closes the menu without telling the delegate.
    void hideMenu();
    /// The height of the lists dropped below the bar (0 while closed).
    double droppedHeight() const;
    bool showsBackdrop() const { return showsBackdrop_; }
    /// The grey backdrop while the menu is open (null while closed or without a backdrop).
    const std::shared_ptr<View>& backdrop() const { return backdrop_; }

    /// The chosen row of `column` and, when one was chosen, its item.
    DropDownIndexPath selectedIndexPath(long column) const;
    std::string titleOfColumn(long column) const;
    const std::vector<std::shared_ptr<Button>>& columnButtons() const { return columns_; }
    /// The buttons of the open row list and item list (empty while closed).
    const std::vector<std::shared_ptr<Button>>& rowButtons() const { return rows_; }
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return items_; }

    std::string className() const override { return "DropDownMenu"; }

  private:
    void showRows();
    void showItems(long row);
    void clearLists();
    long columnCount() const { return static_cast<long>(columns_.size()); }
    void tellHeight();
    /// Closes the menu after a tap and tells the delegate.
    void closeByTap();

    bool showsBackdrop_;
    std::shared_ptr<View> backdrop_;

    DropDownMenuDataSource* dataSource_ = nullptr;
    DropDownMenuDelegate* delegate_ = nullptr;
    std::optional<long> open_;
    std::optional<long> openRow_;
    std::vector<DropDownIndexPath> selected_;
    std::vector<std::shared_ptr<Button>> columns_;
    std::vector<std::shared_ptr<Button>> rows_;
    std::vector<std::shared_ptr<Button>> items_;
};

}  // namespace platform::ui
