#pragma once

namespace vomo {

/// Describes the app's interface files ("Main", "First", "Second", "Third", "Fourth") to the UI core's
/// registry. Each subsystem adds its own screens and segues to these files; this sets up the files and the
/// tab roots. Safe to call more than once.
class InterfaceFiles {
  public:
    static void registerAll();
};

}  // namespace vomo
