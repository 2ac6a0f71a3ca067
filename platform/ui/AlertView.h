#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertViewDelegate.h"

namespace platform::ui {

/// A modal alert: a title, an optional message, buttons (the cancel button, when given, is index 0, the
/// others follow in order), a tag and an optional delegate.
///
/// `show` records the alert in the process's alert record: every alert ever shown, in order, and the ones
/// still on screen. The record holds a shown alert until a button closes it, as the phone does, so a screen
/// may create an alert and forget it. The delegate is held weakly: a screen that went away is not called.
class AlertView : public std::enable_shared_from_this<AlertView> {
  public:
    static std::shared_ptr<AlertView> create(std::optional<std::string> title,
                                             std::optional<std::string> message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Adds a button after the existing ones and returns its index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    /// The title of button `index`, or an empty text when there is no such button.
    std::string buttonTitleAtIndex(long index) const;
    /// 0 when the alert has a cancel button, otherwise -1.
    long cancelButtonIndex() const { return cancelIndex_; }

    /// Puts the alert on screen and records it. Showing an alert that is already up does nothing.
    void show();
    bool isVisible() const { return visible_; }
    /// Takes the alert off screen without telling the delegate of a button.
    void dismissWithClickedButtonIndex(long buttonIndex, bool animated);

    /// What a tap on button `index` does: tells the delegate, then closes the alert. Returns false, and
    /// does nothing, when the alert is not on screen or has no such button.
    bool tapButtonAtIndex(long index);
    /// Taps the first button titled `title`.
    bool tapButtonWithTitle(const std::string& title);

    /// "[alert tag=8000] 检测到新版本 | updateInfo | (忽略) 更新", for the screen dump.
    std::string describe() const;

    /// Every alert shown since the last `resetRecord`, in the order shown.
    static const std::vector<std::shared_ptr<AlertView>>& shownAlerts();
    /// The alerts on screen, the front-most last.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    /// The front-most alert on screen, or null.
    static std::shared_ptr<AlertView> frontAlert();
    /// Forgets the record and takes every alert off screen (tests, between cases).
    static void resetRecord();

  private:
    AlertView() = default;

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    long tag_ = 0;
    bool visible_ = false;
};

}  // namespace platform::ui
