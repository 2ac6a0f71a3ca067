#pragma once

#include <map>
#include <string>

#include "tools/vomo/MallPrintout.h"

namespace vomo::tools {

/// The driver's calls of the mall address book requests (`mall` METHOD): the area lists, the member's
/// addresses, the consignee and pick-up addresses of an order, and the order address save that sends
/// nothing.
class MallAddressCommands {
  public:
    static void add(std::map<std::string, MallSend>& table);
};

}  // namespace vomo::tools
