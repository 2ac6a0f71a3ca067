/*
 * Adds up the counts the back end logs at the start of its matching lines.
 */
#include "tests/tools/backend/LoggedCount.h"

#include <cstdlib>

namespace vomo::test {

int loggedCount(const std::vector<std::string>& lines, std::string_view what) {
    constexpr std::string_view said = "vomo-backend: ";
    int counted = 0;
    for (const auto& line : lines) {
        // rfind at position 0 tests the prefix; atoi reads the leading number after it, giving 0
        // if there is none.
        if (line.rfind(said, 0) == 0 && line.find(what) != std::string::npos)
            counted += std::atoi(line.c_str() + said.size());
    }
    return counted;
}

}  // namespace vomo::test
