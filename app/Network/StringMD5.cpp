/*
 * Hands the text to the platform digest and returns its hexadecimal MD5.
 */
#include "app/Network/StringMD5.h"

#include "platform/foundation/Digest.h"

namespace vomo {

std::string MD5(std::string_view text) {
    return platform::foundation::Digest::md5Hex(text);
}

}  // namespace vomo
