/*
 * Turns numbers and JSON reply values into exact decimal text without floating-point arithmetic.
 * Input is first read into a `Decimal`: text is parsed digit by digit, and a double goes through
 * its shortest round-trip scientific form. From there a `Decimal` is either rounded half to even
 * to two places for price text, or combined with another through schoolbook digit-string addition
 * and subtraction for `decimalDifference`. `formatFloat` stands apart and simply uses printf's
 * "%f".
 */
#include "platform/foundation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/foundation/Values.h"

namespace platform::foundation {
namespace {

using json = nlohmann::json;

/// An exact decimal: value = (negative ? -1 : 1) * digits * 10^-scale, digits without leading zeros
/// ("" is zero).
struct Decimal {
    bool negative = false;
    // Integer and fraction digits are kept together in one string; `scale` says how many trailing
    // digits are fraction, so "-12.50" becomes negative, "1250", scale 2.
    std::string digits;
    int scale = 0;
    // False when the text held no number at all.
    bool isNumber = true;
};

// Caps the parsed exponent so that `exponent * 10 + digit` cannot overflow int and the zero
// padding stays bounded; "1e99999" is read as 1e400.
constexpr int kMaxExponent = 400;

// Only leading zeros are stripped, and trailing fraction zeros stay. A zero is forced to one form
// (no sign, scale 0), so "-0.00" later prints and compares as plain zero.
void normalize(Decimal& d) {
    std::size_t first = d.digits.find_first_not_of('0');
    d.digits = first == std::string::npos ? std::string{} : d.digits.substr(first);
    if (d.digits.empty()) {
        d.negative = false;
        d.scale = 0;
    }
}

/// Reads the leading decimal number of a text (white space, sign, digits, fraction, exponent), as
/// `doubleValue` does but exactly. No number gives zero.
Decimal parseDecimal(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    // Leading white space is the blank plus '\t' through '\r' (tab, line feed, vertical tab, form
    // feed, carriage return).
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        d.digits.push_back(text[i++]);
        any = true;
    }
    // Fraction digits join the same string and each one raises `scale`: "1.25" gives "125", scale
    // 2. A lone "." with no digits on either side is no number.
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            d.digits.push_back(text[j++]);
            ++d.scale;
            any = true;
        }
        i = j;
    }
    // Zero with `isNumber` false, which `priceText` turns into the empty text.
    if (!any) {
        return Decimal{false, {}, 0, false};
    }
    // An "e" with no digits after it is ignored: "3e" and "3e+" read as 3.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        int exponent = 0;
        bool expAny = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            exponent = std::min(exponent * 10 + (text[j] - '0'), kMaxExponent);
            ++j;
            expAny = true;
        }
        if (expAny) {
            // A positive exponent lowers the scale: "1.5e3" gives digits "15", scale 1 - 3 = -2.
            d.scale += expNegative ? exponent : -exponent;
        }
    }
    // A negative scale becomes trailing zeros so that scale stays at least 0: "15" at scale -2
    // becomes "1500" at scale 0.
    if (d.scale < 0) {
        d.digits.append(static_cast<std::size_t>(-d.scale), '0');
        d.scale = 0;
    }
    normalize(d);
    return d;
}

/// The shortest decimal form of a double, exactly.
Decimal shortestDecimal(double value) {
    // Infinities and NaN give a zero that still counts as a number.
    if (!std::isfinite(value)) {
        return Decimal{};
    }
    char buf[64];
    // Without a precision, to_chars gives the shortest form that reads back as the same double.
    // For 0.1 that is "1e-01", which parses to digits "1", scale 1, and a leading "-" carries the
    // sign.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (ec != std::errc{}) {
        return Decimal{};
    }
    return parseDecimal(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

// Strings are parsed from their text, floats from their shortest form, and integers and booleans
// from their `description` text. Any other JSON kind yields a zero that still counts as a number,
// so `decimalDifference` treats it as 0.
Decimal decimalOf(const json& value) {
    if (value.is_string()) {
        return parseDecimal(value.get_ref<const std::string&>());
    }
    if (value.is_number_float()) {
        return shortestDecimal(value.get<double>());
    }
    if (value.is_number() || value.is_boolean()) {
        return parseDecimal(description(value));
    }
    return Decimal{};
}

// Only widens: zeros are appended to reach `scale`, and a larger scale is never cut back.
void padToScale(Decimal& d, int scale) {
    if (d.scale < scale) {
        d.digits.append(static_cast<std::size_t>(scale - d.scale), '0');
        d.scale = scale;
    }
}

std::string withoutLeadingZeros(const std::string& digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string{} : digits.substr(first);
}

// After leading zeros are stripped, the longer string is the larger number; at equal length,
// string order matches numeric order.
int compareMagnitude(const std::string& x, const std::string& y) {
    const std::string a = withoutLeadingZeros(x);
    const std::string b = withoutLeadingZeros(y);
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

/// a + b over digit strings of any length.
std::string addDigits(const std::string& a, const std::string& b) {
    // Adds from the right, reading missing digits as 0, and keeps looping while a carry remains:
    // "95" + "7" gives "102".
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        int s = x + y + carry;
        out.push_back(static_cast<char>('0' + s % 10));
        carry = s / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

/// a - b over digit strings, a >= b.
std::string subtractDigits(const std::string& x, const std::string& y) {
    // The caller must pass a magnitude no smaller than the other. The result can keep leading
    // zeros ("100" - "99" gives "001"), which `normalize` later strips.
    const std::string a = withoutLeadingZeros(x);
    const std::string b = withoutLeadingZeros(y);
    std::string out;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int x = a[a.size() - 1 - i] - '0' - borrow;
        int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        borrow = x < y ? 1 : 0;
        out.push_back(static_cast<char>('0' + x + borrow * 10 - y));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Trailing fraction zeros are dropped and leading zeros added so that an integer digit always
// exists. "4500" at scale 3 gives "4.5", and "45" at scale 3 is padded to "0045", giving "0.045".
std::string plainText(const Decimal& d) {
    if (d.digits.empty()) {
        return "0";
    }
    std::string digits = d.digits;
    int scale = d.scale;
    while (scale > 0 && digits.back() == '0') {
        digits.pop_back();
        --scale;
    }
    if (static_cast<int>(digits.size()) <= scale) {
        digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
    }
    std::string out = d.negative ? "-" : "";
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    if (scale > 0) {
        out += '.';
        out += digits.substr(digits.size() - static_cast<std::size_t>(scale));
    }
    return out;
}

// Rounds to two places half to even on the exact digits. For 2.675 the digits are "2675" at scale
// 3: "267" is kept and "5" dropped with nothing after it, and 7 is odd, so the result rounds up to
// "2.68". For 0.125, "12" ends in an even digit and stays "0.12".
std::string priceTextOf(Decimal d) {
    if (d.scale > 2) {
        const std::size_t drop = static_cast<std::size_t>(d.scale - 2);
        // Pads so that `kept` is never empty. For 0.005 ("5", scale 3) this makes "05": "0" is
        // kept, which is even, so the result is "0.00".
        if (d.digits.size() <= drop) {
            d.digits.insert(0, drop - d.digits.size() + 1, '0');
        }
        std::string kept = d.digits.substr(0, d.digits.size() - drop);
        std::string_view dropped = std::string_view(d.digits).substr(kept.size());
        bool up = false;
        if (dropped.front() > '5') {
            up = true;
        } else if (dropped.front() == '5') {
            bool rest = dropped.find_first_not_of('0', 1) != std::string_view::npos;
            up = rest || (kept.back() - '0') % 2 == 1;
        }
        // Rounding up can lengthen the digits: "999" + 1 gives "1000", which is 10.00.
        d.digits = up ? addDigits(kept, "1") : kept;
        d.scale = 2;
    }
    padToScale(d, 2);
    std::string digits = d.digits;
    // With at least three digits there is always one integer digit. "7" at scale 2 becomes "007";
    // its first nonzero digit lies in the fraction, so `intStart` falls back to the last integer
    // digit and the result is "0.07".
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    std::size_t first = digits.find_first_not_of('0');
    std::size_t intLength = digits.size() - 2;
    std::size_t intStart = (first == std::string::npos || first >= intLength) ? intLength - 1 : first;
    // A value that rounds to zero shows no sign.
    const bool negative = d.negative && first != std::string::npos;
    return std::string(negative ? "-" : "") + digits.substr(intStart, intLength - intStart) + "." +
           digits.substr(intLength);
}

}  // namespace

// "%f" always prints six decimals, and 512 bytes hold even the largest float written out in full.
std::string formatFloat(float value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    return buf;
}

std::string priceText(double value) {
    if (!std::isfinite(value)) {
        return "";
    }
    Decimal d = shortestDecimal(value);
    // The sign comes from the double itself, and a zero never counts as negative, so -0.0 prints
    // as "0.00".
    d.negative = std::signbit(value) && value != 0;
    return priceTextOf(d);
}

std::string priceText(const json& value) {
    if (!(value.is_number() || value.is_string() || value.is_boolean())) {
        return "";
    }
    // Floats take the double path. Integers, booleans and strings go through `decimalOf`, and a
    // string with no leading number gives the empty text.
    if (value.is_number_float()) {
        return priceText(value.get<double>());
    }
    Decimal d = decimalOf(value);
    return d.isNumber ? priceTextOf(d) : std::string{};
}

// Computes a + (-b): the scales are aligned, then equal signs add, while differing signs subtract
// the smaller magnitude from the larger and keep the larger's sign. For 6 - 1.5, "60" - "15" gives
// "45" at scale 1, which is "4.5". Texts with no number count as zero here.
std::string decimalDifference(const json& minuend, const json& subtrahend) {
    Decimal a = decimalOf(minuend);
    Decimal b = decimalOf(subtrahend);
    // a - b == a + (-b)
    b.negative = !b.negative;
    const int scale = std::max(a.scale, b.scale);
    padToScale(a, scale);
    padToScale(b, scale);
    Decimal result;
    result.scale = scale;
    if (a.negative == b.negative) {
        result.negative = a.negative;
        result.digits = addDigits(a.digits, b.digits);
    } else if (compareMagnitude(a.digits, b.digits) >= 0) {
        result.negative = a.negative;
        result.digits = subtractDigits(a.digits, b.digits);
    } else {
        result.negative = b.negative;
        result.digits = subtractDigits(b.digits, a.digits);
    }
    // Clears the sign of a zero result: for -3 - (-3) the subtraction keeps a's negative sign on
    // "0", and `normalize` turns it into "0" rather than "-0".
    normalize(result);
    return plainText(result);
}

}  // namespace platform::foundation
