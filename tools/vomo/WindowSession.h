#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Picture.h"
#include "platform/ui/Geometry.h"

namespace platform::foundation {
class MainLoop;
class Timer;
}  // namespace platform::foundation
namespace platform::render {
class ScreenRenderer;
}

namespace vomo::tools {

/// `vomo --window`: the screen in a desktop window (SDL2), taking the shopper's input as a phone would.
/// A click taps what the UI core's hit testing finds under the pointer (hidden, disabled and covered
/// views take nothing), or the tab, bar item, back button or alert button drawn there; a drag scrolls the
/// list under it, or pulls it to refresh or load more; the wheel scrolls; typing goes to the field being
/// edited (Backspace deletes, Return is the return key); Escape goes back. The window shows the screen
/// again after every input and after any task or timer of the main loop ran (a reply, a countdown, an
/// animation's frame); while nothing happens it draws nothing.
class WindowSession {
  public:
    /// Opens the window, `scale` window pixels per point. Null, with the reason in `error`, when there is
    /// no display to open it on.
    static std::unique_ptr<WindowSession> open(std::string& error, double scale = 1);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Takes the window's waiting events, acts on them, and shows the screen again when it may have
    /// changed. Returns false once the window has been closed.
    bool pump();
    /// Pumps on every frame of `loop` until the window closes or the session goes.
    void attach(platform::foundation::MainLoop& loop);
    /// Called once when the shopper closes the window.
    std::function<void()> onClose;
    bool closed() const { return closed_; }

    // The shopper's input, in points of the screen (what the window's events become).
    /// A tap at `point`; returns whether anything took it.
    bool click(platform::ui::Point point);
    /// A drag from `from` to `to`, let go there; returns whether a list moved.
    bool drag(platform::ui::Point from, platform::ui::Point to);
    /// The wheel turned by `lines` (positive: towards the top) over `point`.
    bool wheel(platform::ui::Point point, double lines);
    /// Text typed on the keyboard, into the field being edited.
    bool type(const std::string& text);
    bool deleteBackward();
    /// Escape: back.
    bool goBack();

    /// The picture the window shows now.
    const platform::render::Picture& shown() const;
    /// Draws the screen and shows it.
    void refresh();
    /// How many times the screen was drawn.
    long refreshes() const { return refreshes_; }
    /// Window pixels per point.
    double scale() const { return scale_; }

  private:
    struct Sdl;
    WindowSession(std::unique_ptr<Sdl> sdl, double scale);
    /// Acts on one event; returns whether the screen may have changed.
    bool handle(const void* event);

    std::unique_ptr<Sdl> sdl_;
    double scale_;
    std::unique_ptr<platform::render::ScreenRenderer> renderer_;
    /// The renderer's last frame; null before the first.
    const platform::render::Picture* shown_ = nullptr;
    std::shared_ptr<platform::foundation::Timer> timer_;
    std::optional<platform::ui::Point> pressedAt_;
    bool dragging_ = false;
    bool closed_ = false;
    long refreshes_ = 0;
    /// The main loop's `ranCount` when the screen was last looked at.
    std::uint64_t seenRan_ = 0;
};

}  // namespace vomo::tools
