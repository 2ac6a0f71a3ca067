#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vomo::test {

/// How many events the back end's throttled log lines of one kind counted between them: each such line
/// begins "vomo-backend: N " and names its kind (`what`: " request(s) not done"), however the lines fell.
int loggedCount(const std::vector<std::string>& lines, std::string_view what);

}  // namespace vomo::test
