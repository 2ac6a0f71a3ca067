#pragma once

#include <string>

namespace platform::ui {
class View;
}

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
    /// Shows `text` for three seconds: in a new text box low on the screen that lets touches through, or
    /// in the overlay already on the view (a spinner keeps spinning and goes with the text).
    void showHudTo(platform::ui::View& view, const std::string& text);
    void sentVOMOLoadingHudToBack(platform::ui::View& view);
    void bringVOMOLoadingHudToFront(platform::ui::View& view);

  private:
    VomoLoadingView() = default;
};

}  // namespace vomo
