#pragma once

#include <sys/types.h>

#include <filesystem>

namespace vomo::test {

/// The permission bits (with set-id and sticky) of `path` itself, a link not followed; a failed look-up
/// fails the test and gives 0.
mode_t fileMode(const std::filesystem::path& path);

}  // namespace vomo::test
