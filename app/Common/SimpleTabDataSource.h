#pragma once

#include <optional>
#include <string>

namespace vomo {

class SimpleTab;

/// Where a `SimpleTab` gets its tabs. Not owned by the strip.
class SimpleTabDataSource {
  public:
    virtual ~SimpleTabDataSource() = default;
    /// The number of tabs; nullopt (the default) stands for a data source that does not answer, and the
    /// strip then shows two tabs.
    virtual std::optional<long> numberOfItemsInTab(SimpleTab& /*tab*/) { return std::nullopt; }
    virtual std::string titleForItemsAtIndex(SimpleTab& tab, unsigned long index) = 0;
};

}  // namespace vomo
