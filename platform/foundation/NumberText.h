#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform::foundation {

/// Number-to-text rules shared by screens and the request layer.

/// "%f" of a single-precision value widened to double: 20.02f gives "20.020000", 110.3f "110.300003".
std::string formatFloat(float value);

/// The price text of pattern "#####0.00": at least one integer digit, exactly two decimals, no grouping,
/// a leading "-" for negatives. Rounds half to even on the value's shortest decimal form, as the
/// platform's formatter does (0.125 gives "0.12", 2.675 gives "2.68").
std::string priceText(double value);
/// As above for a reply value: numbers and texts that start with a number are formatted; an absent value,
/// a text with no number and anything else give the empty text.
std::string priceText(const nlohmann::json& value);

/// The exact decimal difference `minuend - subtrahend` in plain form, without exponent or trailing zeros
/// (8 - 3 gives "5", 6 - 1.5 gives "4.5"). Each amount is read from its decimal text (a number from its
/// "%@" text); a missing amount, or a text with no leading number, counts as 0.
std::string decimalDifference(const nlohmann::json& minuend, const nlohmann::json& subtrahend);

}  // namespace platform::foundation
