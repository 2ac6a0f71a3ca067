/*
 * Text helpers for delivery locations: they strip "&nbsp;", pick the shown name field, join an
 * address and a name, and measure the height of a wrapped address.
 */
#include "app/Common/DeliveryAddressText.h"

#include "app/Common/HasText.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

std::string DeliveryAddressText::withoutNbsp(const std::string& text) {
    return platform::foundation::replaceAll(text, "&nbsp;", "");
}

// Only the first field with text is cleaned, the same one `shownName` picks, so later fields keep
// any "&nbsp;".
void DeliveryAddressText::cleanShownField(LocationModel& location) {
    for (auto* field : {&location.addressName, &location.name, &location.address}) {
        if (hasText(*field)) {
            *field = withoutNbsp(**field);
            return;
        }
    }
}

std::string DeliveryAddressText::shownName(const LocationModel* location) {
    if (location == nullptr) {
        return {};
    }
    for (const auto* field : {&location->addressName, &location->name, &location->address}) {
        if (hasText(*field)) {
            return withoutNbsp(**field);
        }
    }
    return {};
}

std::string DeliveryAddressText::addressWithName(const std::string& address, const std::string& name) {
    // No separator is added; an empty name always counts as a suffix, so the address comes back
    // unchanged.
    return address.ends_with(name) ? address : address + name;
}

double DeliveryAddressText::heightOfText(const std::string& text) {
    // The width matches the address label of the delivery-address cell, width - 140 points.
    const double width = platform::ui::Screen::mainScreen().bounds().size.width - 140;
    return platform::ui::TextMetric::sizeOfText(text, platform::ui::Font::systemFontOfSize(13), width).height;
}

}  // namespace vomo
