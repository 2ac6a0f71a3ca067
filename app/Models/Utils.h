#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/IndexPath.h"

namespace platform::ui {
class TableView;
struct TouchEvent;
class View;
}  // namespace platform::ui

namespace vomo {

/// Helpers the screens share: price texts, the table row of a tapped control, digests, distances, stripping
/// markup and two small view animations. Class operations only; nothing makes an instance.
class Utils {
  public:
    Utils() = delete;

    /// The price text of a number: at least one integer digit, exactly two decimals, no grouping, ties
    /// rounded half to even on the number's shortest decimal form. No number gives "".
    static std::string convertNumberToString(std::optional<double> number);

    /// The table's index path of the cell that holds `sender`, a control of that cell. The cell is the
    /// control's second superview from system version 8 on, its third on 7.x (where the platform put a
    /// scroll view between the content view and the cell); below 7, or when that ancestor is not a cell of
    /// `tableView`, there is none.
    static std::optional<platform::ui::IndexPath> findIndexPathForTableView(
        const platform::ui::TableView& tableView, const platform::ui::View* sender);
    /// The index path of the row under the touch of `event`.
    static std::optional<platform::ui::IndexPath> findIndexPathWithView(
        const platform::ui::TableView& tableView, const platform::ui::TouchEvent& event);

    /// MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string md5(std::string_view text);
    /// SHA-1 of the text's UTF-8 bytes as 40 lower-case hexadecimal digits.
    static std::string sha1(std::string_view text);

    /// The geodesic distance in metres between (lat1, lng1) and (lat2, lng2), truncated toward zero. Note
    /// the argument order: both latitudes first, then both longitudes.
    static std::int32_t distanceBetweenOrderByLat1(double lat1, double lat2, double lng1, double lng2);

    /// Removes markup tags: each "<...>" found scanning from the start is removed everywhere in the text;
    /// a "<" that no ">" follows removes nothing. With `trimWhiteSpace`, white space and line ends are then
    /// trimmed from both ends.
    static std::string flattenHTML(std::string html, bool trimWhiteSpace);

    /// Sets the view's alpha to 0, then animates it to 1 over `duration` seconds.
    static void showViewSlowly(platform::ui::View& view, double duration);
    /// Adds to the view's layer the pop of an alert: a key-frame animation of its transform, scale 1.2, 1.05
    /// then 1.0 at key times 0, 0.5 and 1 over `duration`, kept at its end.
    static void imitateIOS7AlertViewAnimationWithView(platform::ui::View& view, double dur);

    /// The value of the query parameter `name` in `url`: the first "name=" (ASCII case ignored) at the start
    /// or after "&" or "?", up to the next "&", "|" or "#"; "" when there is none.
    static std::string parseURLParamsWithParamName(std::string_view name, std::string_view url);
    /// The value as pretty-printed JSON text.
    static std::string dictionaryToJson(const nlohmann::json& dictionary);
    /// The date `date` spelled in pattern `inputFormat`, written in pattern `outFormat` (the platform's date
    /// patterns, in the device's time zone); nil when the text does not match the input pattern.
    static std::optional<std::string> getDateWithDateString(std::string_view date,
                                                            std::string_view inputFormat,
                                                            std::string_view outFormat);
    /// The part of a file name from its first "." on ("" when it has none).
    static std::string getImageTypeWithImageName(std::string_view imageName);
};

}  // namespace vomo
