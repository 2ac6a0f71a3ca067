#pragma once

namespace vomo {

/// Registers the order screens in the interface file "Fourth". Safe to call more than once.
class OrderScreens {
  public:
    static void registerInterfaceFiles();
};

}  // namespace vomo
