#pragma once

#include <map>
#include <string>

#include "tools/vomo/MallPrintout.h"

namespace vomo::tools {

/// The driver's calls of the mall cart, checkout, coupon and promotion requests (`mall` METHOD).
class MallCheckoutCommands {
  public:
    static void add(std::map<std::string, MallSend>& table);
};

}  // namespace vomo::tools
