#pragma once

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Text.h"

namespace vomo {

/// Reads one JSON text and reports it to a SAX handler that has nlohmann's event interface (`null`,
/// `boolean`, `number_integer`, `number_unsigned`, `number_float`, `string`, `key`, `start_object`,
/// `end_object`, `start_array`, `end_array`), as nlohmann's own parser does: the same events with the same
/// values for every text it accepts (numbers converted the same way: a non-negative integer is unsigned, a
/// negative one signed, one that does not fit and any fraction or exponent a double; a double that is not
/// finite fails), and a failure for every text it rejects (a leading byte-order mark is skipped as there,
/// nothing may follow the value but white space, or a NUL byte and anything after it). It stops at the first
/// event the handler refuses.
///
/// nlohmann's lexer reads a text a character at a time through its input adapter, keeps every character
/// twice (for its error messages and its token), and was most of a small request's parse; this scanner
/// copies runs of plain characters at once and builds nothing for error messages, which nobody reads here
/// (a failed reply fails with one fixed error).
class JsonEventScanner {
  public:
    /// True when `text` is one whole JSON value and the handler took every event.
    template <class Handler>
    static bool scan(std::string_view text, Handler& handler) {
        Run<Handler> run(text, handler);
        return run.value();
    }

  private:
    template <class Handler>
    class Run {
      public:
        Run(std::string_view text, Handler& handler)
            : p_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

        bool value() {
            if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
                if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
                    static_cast<unsigned char>(p_[2]) != 0xBF) {
                    return false;
                }
                p_ += 3;
            }
            // One entry per open container, true for an object; a loop, not recursion, so that a deep text
            // cannot exhaust the stack whatever the handler allows.
            std::vector<bool> open;
            for (;;) {
                skipWhiteSpace();
                if (p_ == end_) {
                    return false;
                }
                bool complete = true;
                if (*p_ == '{') {
                    ++p_;
                    if (!handler_.start_object(static_cast<std::size_t>(-1))) {
                        return false;
                    }
                    skipWhiteSpace();
                    if (p_ != end_ && *p_ == '}') {
                        ++p_;
                        if (!handler_.end_object()) {
                            return false;
                        }
                    } else {
                        open.push_back(true);
                        if (!key()) {
                            return false;
                        }
                        complete = false;
                    }
                } else if (*p_ == '[') {
                    ++p_;
                    if (!handler_.start_array(static_cast<std::size_t>(-1))) {
                        return false;
                    }
                    skipWhiteSpace();
                    if (p_ != end_ && *p_ == ']') {
                        ++p_;
                        if (!handler_.end_array()) {
                            return false;
                        }
                    } else {
                        open.push_back(false);
                        complete = false;
                    }
                } else if (!scalar()) {
                    return false;
                }
                if (!complete) {
                    continue;
                }
                // After a whole value: close what ends here, up to the next member or element.
                for (;;) {
                    skipWhiteSpace();
                    if (open.empty()) {
                        // nlohmann reads a NUL byte where a token may begin as the end of the text.
                        return p_ == end_ || *p_ == '\0';
                    }
                    if (p_ == end_) {
                        return false;
                    }
                    if (*p_ == ',') {
                        ++p_;
                        if (open.back() && !key()) {
                            return false;
                        }
                        break;
                    }
                    const bool object = open.back();
                    if (*p_ != (object ? '}' : ']')) {
                        return false;
                    }
                    ++p_;
                    open.pop_back();
                    if (!(object ? handler_.end_object() : handler_.end_array())) {
                        return false;
                    }
                }
            }
        }

      private:
        void skipWhiteSpace() {
            while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) {
                ++p_;
            }
        }

        /// A member's name and its colon.
        bool key() {
            skipWhiteSpace();
            if (p_ == end_ || *p_ != '"' || !string()) {
                return false;
            }
            if (!handler_.key(text_)) {
                return false;
            }
            skipWhiteSpace();
            if (p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            return true;
        }

        bool scalar() {
            switch (*p_) {
                case '"':
                    return string() && handler_.string(text_);
                case 't':
                    return literal("true") && handler_.boolean(true);
                case 'f':
                    return literal("false") && handler_.boolean(false);
                case 'n':
                    return literal("null") && handler_.null();
                default:
                    return number();
            }
        }

        bool literal(std::string_view word) {
            if (static_cast<std::size_t>(end_ - p_) < word.size() ||
                std::string_view(p_, word.size()) != word) {
                return false;
            }
            p_ += word.size();
            return true;
        }

        static bool isDigit(char c) { return c >= '0' && c <= '9'; }

        void digits() {
            while (p_ != end_ && isDigit(*p_)) {
                ++p_;
            }
        }

        bool number() {
            const char* start = p_;
            const bool negative = *p_ == '-';
            if (negative) {
                ++p_;
            }
            if (p_ == end_) {
                return false;
            }
            if (*p_ == '0') {
                ++p_;
            } else if (isDigit(*p_)) {
                digits();
            } else {
                return false;
            }
            bool integral = true;
            if (p_ != end_ && *p_ == '.') {
                integral = false;
                ++p_;
                if (p_ == end_ || !isDigit(*p_)) {
                    return false;
                }
                digits();
            }
            if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
                integral = false;
                ++p_;
                if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                    ++p_;
                }
                if (p_ == end_ || !isDigit(*p_)) {
                    return false;
                }
                digits();
            }
            // The C library converts, as for nlohmann, from a terminated copy with the locale's decimal
            // point.
            number_.assign(start, p_);
            errno = 0;
            if (integral && !negative) {
                const unsigned long long value = std::strtoull(number_.c_str(), nullptr, 10);
                if (errno == 0) {
                    return handler_.number_unsigned(static_cast<std::uint64_t>(value));
                }
            } else if (integral) {
                const long long value = std::strtoll(number_.c_str(), nullptr, 10);
                if (errno == 0) {
                    return handler_.number_integer(static_cast<std::int64_t>(value));
                }
            } else {
                const lconv* locale = std::localeconv();
                const char point =
                    locale == nullptr || locale->decimal_point == nullptr ? '.' : *locale->decimal_point;
                if (point != '.') {
                    for (char& c : number_) {
                        if (c == '.') {
                            c = point;
                        }
                    }
                }
            }
            const double value = std::strtod(number_.c_str(), nullptr);
            if (!std::isfinite(value)) {
                return false;
            }
            static const std::string kNoText;
            return handler_.number_float(value, kNoText);
        }

        /// The four hex digits after "\u", or -1.
        int codeUnit() {
            if (end_ - p_ < 4) {
                return -1;
            }
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = platform::foundation::hexDigitValue(*p_++);
                if (digit < 0) {
                    return -1;
                }
                unit = unit * 16 + digit;
            }
            return unit;
        }

        void appendUtf8(std::uint32_t code) {
            if (code < 0x80) {
                text_ += static_cast<char>(code);
            } else if (code < 0x800) {
                text_ += static_cast<char>(0xC0 | (code >> 6));
                text_ += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                text_ += static_cast<char>(0xE0 | (code >> 12));
                text_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text_ += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text_ += static_cast<char>(0xF0 | (code >> 18));
                text_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                text_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text_ += static_cast<char>(0x80 | (code & 0x3F));
            }
        }

        bool escape() {
            if (p_ == end_) {
                return false;
            }
            const char c = *p_++;
            switch (c) {
                case '"':
                case '\\':
                case '/':
                    text_ += c;
                    return true;
                case 'b':
                    text_ += '\b';
                    return true;
                case 'f':
                    text_ += '\f';
                    return true;
                case 'n':
                    text_ += '\n';
                    return true;
                case 'r':
                    text_ += '\r';
                    return true;
                case 't':
                    text_ += '\t';
                    return true;
                case 'u':
                    break;
                default:
                    return false;
            }
            const int first = codeUnit();
            if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) {
                return false;
            }
            if (first < 0xD800 || first > 0xDBFF) {
                appendUtf8(static_cast<std::uint32_t>(first));
                return true;
            }
            // A high surrogate must be followed by an escaped low one.
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                return false;
            }
            p_ += 2;
            const int second = codeUnit();
            if (second < 0xDC00 || second > 0xDFFF) {
                return false;
            }
            appendUtf8(0x10000 + ((static_cast<std::uint32_t>(first) - 0xD800) << 10) +
                       (static_cast<std::uint32_t>(second) - 0xDC00));
            return true;
        }

        /// The length of the well-formed UTF-8 sequence at `p_` (first byte 0x80 or above), or 0.
        std::size_t sequence() const {
            const auto at = [this](std::size_t i) { return static_cast<unsigned char>(p_[i]); };
            const auto in = [](unsigned char c, unsigned char low, unsigned char high) {
                return c >= low && c <= high;
            };
            const std::size_t left = static_cast<std::size_t>(end_ - p_);
            const unsigned char lead = at(0);
            std::size_t length = 0;
            unsigned char low = 0x80;
            unsigned char high = 0xBF;
            if (in(lead, 0xC2, 0xDF)) {
                length = 2;
            } else if (in(lead, 0xE0, 0xEF)) {
                length = 3;
                low = lead == 0xE0 ? 0xA0 : 0x80;
                high = lead == 0xED ? 0x9F : 0xBF;
            } else if (in(lead, 0xF0, 0xF4)) {
                length = 4;
                low = lead == 0xF0 ? 0x90 : 0x80;
                high = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                return 0;
            }
            if (left < length || !in(at(1), low, high)) {
                return 0;
            }
            for (std::size_t i = 2; i < length; ++i) {
                if (!in(at(i), 0x80, 0xBF)) {
                    return 0;
                }
            }
            return length;
        }

        /// The string that starts at the quote at `p_`, into `text_`.
        bool string() {
            ++p_;
            text_.clear();
            for (;;) {
                const char* run = p_;
                while (p_ != end_ && kPlain.byte[static_cast<unsigned char>(*p_)]) {
                    ++p_;
                }
                text_.append(run, static_cast<std::size_t>(p_ - run));
                if (p_ == end_) {
                    return false;
                }
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"') {
                    ++p_;
                    return true;
                }
                if (c == '\\') {
                    ++p_;
                    if (!escape()) {
                        return false;
                    }
                } else if (c < 0x20) {
                    return false;
                } else {
                    const std::size_t length = sequence();
                    if (length == 0) {
                        return false;
                    }
                    text_.append(p_, length);
                    p_ += length;
                }
            }
        }

        /// The bytes a string holds as they stand: not the quote, the backslash, a control character or
        /// a byte of a multibyte character.
        struct PlainBytes {
            bool byte[256] = {};
            constexpr PlainBytes() {
                for (int c = 0x20; c < 0x80; ++c) {
                    byte[c] = c != '"' && c != '\\';
                }
            }
        };
        static constexpr PlainBytes kPlain{};

        const char* p_;
        const char* end_;
        Handler& handler_;
        std::string text_;
        std::string number_;
    };
};

}  // namespace vomo
