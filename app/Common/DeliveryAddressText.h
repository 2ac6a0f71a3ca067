#pragma once

#include <string>

namespace vomo {

class LocationModel;

/// How the cart and the order screens show a delivery location: the back end and the geocoder may leave
/// "&nbsp;" in place names, which these screens remove from the record once, when they read it, so that
/// what they show never depends on when a row is drawn.
class DeliveryAddressText {
  public:
    static std::string withoutNbsp(const std::string& text);
    /// Removes "&nbsp;" from the field the cart shows, writing it back: `addressName` when there is one,
    /// else `name`, else `address`.
    static void cleanShownField(LocationModel& location);
    /// The location's name as a row shows it: `addressName`, else `name`, else `address`, else empty.
    static std::string shownName(const LocationModel* location);
    /// The address followed by the place's name, as the cart and the order confirmation write a location; a
    /// place located on the map has its name for address already, and the name is not written twice.
    static std::string addressWithName(const std::string& address, const std::string& name);
    /// The height `text` needs in the 13-point system font, wrapped to the screen's width less 140.
    static double heightOfText(const std::string& text);
};

}  // namespace vomo
