/*
 * Measures a text in UTF-16 units against kLongestText and, when it is over, builds the refusal
 * from the field's name.
 */
#include "tools/backend/FormLimits.h"

#include "platform/foundation/Text.h"

namespace vomo::tools {

std::optional<std::string> FormLimits::tooLong(const std::string& text, const std::string& what) {
    if (platform::foundation::utf16Length(text) <= kLongestText)
        return std::nullopt;
    return what + "不能超过" + std::to_string(kLongestText) + "字";
}

}  // namespace vomo::tools
