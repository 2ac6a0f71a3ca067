#pragma once

namespace platform::ui {

/// Which keys the keyboard offers. A number pad has digits only, so typing anything else into a field
/// with one does nothing.
enum class KeyboardType {
    Default,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};

enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

/// Whether `c` has a key on a keyboard of type `type`.
inline bool keyboardHasKey(KeyboardType type, char32_t c) {
    switch (type) {
        case KeyboardType::NumberPad:
            return c >= '0' && c <= '9';
        case KeyboardType::DecimalPad:
            return (c >= '0' && c <= '9') || c == '.';
        case KeyboardType::PhonePad:
            return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#';
        default:
            return true;
    }
}

}  // namespace platform::ui
