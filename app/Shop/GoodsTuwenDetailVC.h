#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The goods web page until its own screen is built: a plain page that keeps what its opener gave it.
class GoodsTuwenDetailVC : public TabPlaceholderVC {
  public:
    GoodsTuwenDetailVC() : TabPlaceholderVC("图文详情") {}

    long pushFromWhere = 0;
    std::string htmlString;
    std::string titileStr;
};

}  // namespace vomo
