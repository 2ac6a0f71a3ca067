#pragma once

namespace platform::ui {

class AlertView;

/// Told which button of an alert the shopper tapped. Index 0 is the cancel button when the alert has one.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alertView, long buttonIndex) = 0;
};

}  // namespace platform::ui
