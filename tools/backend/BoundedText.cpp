#include "tools/backend/BoundedText.h"

namespace vomo::tools {

std::string BoundedText::cut(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return std::string(text);
    std::size_t end = bytes;
    // Back to the first byte of the character that would be cut (continuation bytes are 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string BoundedText::logged(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return std::string(text);
    return cut(text, bytes) + "…(" + std::to_string(text.size()) + " bytes)";
}

}  // namespace vomo::tools
