#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace platform::ui {

class TextView;

/// What a text view asks and tells its delegate. Every call has the platform's default answer.
class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    /// Asked before each keystroke changes `range` (UTF-16 units) to `replacement`; false drops it.
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

}  // namespace platform::ui
