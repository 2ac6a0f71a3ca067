#pragma once

#include <string_view>

#include "platform/ui/Geometry.h"

namespace platform::ui {

/// The on-screen keyboard. It comes up when a responder that takes typing becomes first responder and
/// goes down when the last one resigns (not while the first responder merely moves from one field to
/// another). Each change is posted to the default notification centre with the keyboard as object:
///
/// - "UIKeyboardWillShowNotification" at once, then "UIKeyboardDidShowNotification" on a later turn of
///   the main loop;
/// - "UIKeyboardWillHideNotification" at once, then "UIKeyboardDidHideNotification" on a later turn; a
///   keyboard that was not up posts nothing.
///
/// The user info holds "UIKeyboardFrameEndUserInfoKey" as [x, y, width, height] (the keyboard's final
/// frame in screen coordinates, at the bottom of the main screen) and
/// "UIKeyboardAnimationDurationUserInfoKey" in seconds.
class Keyboard {
  public:
    static constexpr std::string_view WillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr std::string_view DidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr std::string_view WillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr std::string_view DidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr std::string_view FrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr std::string_view AnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

    static Keyboard& shared();

    /// The keyboard's height in points (tests and the driver may change it).
    double height = 216;
    double animationDuration = 0.25;

    bool isVisible() const { return visible_; }
    /// The frame the keyboard has (or would have) when up.
    Rect frameEnd() const;

    void show();
    void hide();
    /// Puts the keyboard down without posting anything (tests, between cases).
    void reset() { visible_ = false; }

  private:
    void post(std::string_view name, bool later);
    bool visible_ = false;
};

}  // namespace platform::ui
