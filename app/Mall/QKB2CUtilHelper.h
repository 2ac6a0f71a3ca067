#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/IndexPath.h"

namespace platform::ui {
class TableView;
struct TouchEvent;
class View;
}  // namespace platform::ui

namespace vomo {

/// The mall's stateless helpers for its screens: dates, picture types, mobile numbers, weekday names,
/// digests, address parameters, price texts, the pop of an alert, the row under a touch and colours from
/// hexadecimal texts. Class operations only; none of them fails loudly.
class QKB2CUtilHelper {
  public:
    QKB2CUtilHelper() = delete;

    /// `date` read with pattern `inputFormat` and written with `outFormat`, in the device's time zone; nil
    /// when the text does not match the input pattern.
    static std::optional<std::string> getDateWithDateString(std::string_view date,
                                                            std::string_view inputFormat,
                                                            std::string_view outFormat);
    /// The name from the character before the first "png", "jpg" or "jpeg" (either case) to its end, so
    /// "a.jpg_180x180.png" gives ".jpg_180x180.png"; one space when there is none.
    static std::string getImageTypeWithImageName(std::string_view imageName);
    /// Whether the whole text is a mainland mobile number of a known prefix.
    static bool validateMobile(std::string_view mobile);
    /// "周日" for 1 to "周六" for 7; nil for any other number.
    static std::optional<std::string> getChineseWeek(long week);
    /// MD5 of the text's UTF-8 bytes up to the first zero byte, 32 upper-case hexadecimal digits.
    static std::string md5(std::string_view text);
    /// SHA-1 of all the text's UTF-8 bytes, 40 lower-case hexadecimal digits.
    static std::string sha1(std::string_view text);
    /// The value of parameter `name` (case ignored) in `webaddress`, "" when there is none.
    static std::string parseURLParamsWithParamName(std::string_view name, std::string_view webaddress);
    /// The price text "#####0.00" of a number; "" for none.
    static std::string convertNumberToString(std::optional<double> number);
    /// Pops the view: its transform through the scales 1.2, 1.05 and 1.0 over `dur` seconds, kept at the end.
    static void imitateIOS7AlertViewAnimationWithView(platform::ui::View& view, double dur);
    /// The index path of the table's row under the event's touch; nil outside the rows.
    static std::optional<platform::ui::IndexPath> findIndexPathWithView(
        const platform::ui::TableView& tableView, const platform::ui::TouchEvent& event);
    /// The opaque colour of the first three pairs of hexadecimal digits after an optional "0X", then an
    /// optional "#" (white space around it trimmed, case ignored). A pair reads its leading hexadecimal
    /// digits; a pair that is missing or starts with no such digit reads as 0.
    static platform::ui::Color colorWithHexString(std::string_view text);
};

}  // namespace vomo
