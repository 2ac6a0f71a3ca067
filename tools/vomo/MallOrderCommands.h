#pragma once

#include <map>
#include <string>

#include "tools/vomo/MallPrintout.h"

namespace vomo::tools {

/// The driver's calls of the mall payment, order, after-sales and feedback requests (`mall` METHOD).
class MallOrderCommands {
  public:
    static void add(std::map<std::string, MallSend>& table);
};

}  // namespace vomo::tools
