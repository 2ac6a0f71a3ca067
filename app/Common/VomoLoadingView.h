#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class View;
class ViewController;
}  // namespace platform::ui

namespace vomo {

/// The one loading indicator of the app: a spinner over a screen's view while a request runs, and short
/// texts that go away by themselves after three seconds. It keeps no state of its own: every overlay is a
/// subview of the view it covers and leaves that view when hidden.
class VomoLoadingView {
  public:
    static VomoLoadingView& sharedInstance();

    /// Shows a spinner, replacing any overlay already on the view.
    void showLoadingHudTo(platform::ui::View& view);
    void hideLoadingHudForView(platform::ui::View& view);
    /// Shows a spinner over `screen`'s navigation stack (over the screen's own view outside a stack), where
    /// it stays while the stack moves, and returns the covered view for `hideLoadingHud`.
    std::weak_ptr<platform::ui::View> showLoadingHudOver(platform::ui::ViewController& screen);
    /// Takes the spinner off the view `showLoadingHudOver` covered, also once the screen has left that
    /// stack; nothing when that view is gone.
    void hideLoadingHud(const std::weak_ptr<platform::ui::View>& covered);
    /// Shows `text` for three seconds: in a new text box low on the screen that lets touches through, or
    /// in the overlay already on the view (a spinner keeps spinning and goes with the text).
    void showHudTo(platform::ui::View& view, const std::string& text);
    void sentVOMOLoadingHudToBack(platform::ui::View& view);
    void bringVOMOLoadingHudToFront(platform::ui::View& view);

  private:
    VomoLoadingView() = default;
};

}  // namespace vomo
