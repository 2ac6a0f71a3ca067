#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;
class Window;
class NavigationController;
class ScrollView;
class TableView;
class CollectionView;
struct IndexPath;

/// Operates the app as a shopper would, on what the key window shows: finds views by their text, tag,
/// accessibility name or class; taps controls, bar items, alert buttons and tabs; types into fields; goes
/// back; and writes a readable dump of the screen. Screen tests use it, and so does the terminal driver.
///
/// Only what the shopper could see counts: views inside the key window that are neither hidden nor
/// transparent (nor inside such a view). While an alert is up it is the only thing that takes taps;
/// every other operation answers false and does nothing.
class ScreenDriver {
  public:
    using Predicate = std::function<bool(const View&)>;

    /// The key window, or null.
    static std::shared_ptr<Window> window();

    // Finding. Lists come in screen order (back to front, each view before the views inside it); a
    // single find answers the front-most match, null when none.
    static std::vector<View*> findViews(const Predicate& predicate);
    static View* findView(const Predicate& predicate);
    /// Views whose shown text (label text, button title, field text) is exactly `text`.
    static std::vector<View*> findViewsByText(const std::string& text);
    static View* findViewByText(const std::string& text);
    static View* findViewByTag(long tag);
    /// Views whose accessibility label or identifier is `name`.
    static View* findViewByAccessibilityName(const std::string& name);
    static std::vector<View*> findViewsByClass(const std::string& className);

    // Acting.
    /// A tap on `view`: the nearest control at or above it takes the tap (its touch-up-inside actions), or
    /// the nearest view with an enabled tap recogniser (its delegate sees `view` as the touched view), or
    /// the nearest table or collection cell (its row or item is selected). Returns whether anything took the
    /// tap.
    static bool tap(View* view);
    /// Scrolls every list around `view` the least that shows it, as a finger brings a row into view before
    /// it taps: within what the list's content insets leave clear of the bars, as much of it as fits. A
    /// paging list (the home menu's pages) stops on the page that holds the view's middle, as it does
    /// under a finger.
    static void scrollIntoView(View* view);
    /// Looks through the tables on screen for what `shows` wants, as a shopper scrolls: when `shows` does
    /// not hold already, each table that can scroll is moved a screen at a time from where it is to its
    /// end, then from its top back to where it was, so its rows come in through the table. A table where
    /// `shows` holds is left scrolled there; the others go back to where they were. Returns whether it
    /// holds.
    static bool scrollListsUntil(const std::function<bool()>& shows);
    /// Taps row `indexPath` of `table` (the delegate hears the selection as from a finger).
    static bool tapRow(TableView* table, const IndexPath& indexPath);
    /// Taps item `indexPath` of `collection` (the delegate hears the selection as from a finger).
    static bool tapItem(CollectionView* collection, const IndexPath& indexPath);
    /// Pulls `list` down from its top by `distance` points and lets go (a pull-to-refresh header above the
    /// content sees the whole drag).
    static bool pullDown(ScrollView* list, double distance = 100);
    /// Drags `list` up until its end is in view and `overscroll` points beyond (a load-more footer below the
    /// content comes into view).
    static bool showFooter(ScrollView* list, double overscroll = 60);
    /// Taps the front-most view showing `text`.
    static bool tapText(const std::string& text);
    /// Spins the front-most picker that shows a row titled `title` (its title, or its row view's text) to
    /// that row, as a finger turns the wheel: the delegate hears the selection. Only a picker that lies at
    /// least partly within every view around it counts (one slid below the screen does not). Returns
    /// whether a picker turned.
    static bool spinPickerToRow(const std::string& title);
    /// Taps the plain item titled `title` on the navigation bar on screen.
    static bool tapBarButtonItem(const std::string& title);
    /// Types `text` into a text field, text view or search bar, beginning editing first (the delegate
    /// hears every call in the platform's order); "\n" presses return.
    static bool typeInto(View* field, const std::string& text);
    /// What the shopper does to go back from the screen on top: the left text or picture item of the
    /// navigation bar (a replaced back button), else the back button's pop; on the first screen of a
    /// presented stack without either, its right item that closes it ("关闭", "取消", "完成", "确定" or
    /// "返回"). A pushed screen that hides the bar, or shows views on its left, goes back by the swipe from
    /// the left edge where its stack allows it (else the left view is tapped). Over a pop-up presented
    /// without a bar (a menu whose backdrop closes it), a tap on its backdrop.
    static bool goBack();
    /// Taps tab `index` of the tab bar on screen: a second tap on the selected tab pops its stack to the
    /// root (`TabBarController::tapTabAtIndex`).
    static bool switchTab(long index);
    /// Taps button `index` (or the button titled `title`) of the front alert.
    static bool tapAlertButton(long index);
    static bool tapAlertButton(const std::string& title);

    /// The screen as text, one line per visible view, indented by depth (a controller's view names the
    /// controller, "View <IndexVC>"; tags follow "#", identifiers "@"), then the tab bar and the alerts. A
    /// table lists its header view, then each section (title, header view, rows in order with their index
    /// paths, footer), then its footer view.
    static std::string dump();

  private:
    static bool alertUp();
    /// The navigation stack of the screen on top, while shown; with its bar shown only for the second.
    static NavigationController* shownStack();
    static NavigationController* shownNavigationController();
    /// Taps the backdrop of the pop-up on top, when it was presented without a bar and a tap there is
    /// taken.
    static bool closePopUp();
};

}  // namespace platform::ui
