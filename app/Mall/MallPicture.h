#pragma once

#include "app/Mall/MallField.h"

namespace vomo {

/// A picture address of a mall record as the app uses it.
class MallPicture {
  public:
    /// A relative path after the mall image base; a whole address ("http://", "https://") as it is, so an
    /// address is never given the base twice; an absent path stays absent, and a value that is not text
    /// names no picture.
    static MallField address(const MallField& path);
};

}  // namespace vomo
