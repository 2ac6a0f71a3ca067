#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace platform::ui {

class TextField;

/// What a text field asks and tells its delegate. Every call has the platform's default answer.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    /// Asked before each keystroke changes `range` (UTF-16 units) to `replacement`; false drops it.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace platform::ui
