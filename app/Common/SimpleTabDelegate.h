#pragma once

namespace vomo {

class SimpleTab;

/// Told which tab of a `SimpleTab` the shopper tapped. Not owned by the strip.
class SimpleTabDelegate {
  public:
    virtual ~SimpleTabDelegate() = default;
    virtual void didSelectItemAtIndex(SimpleTab& /*tab*/, long /*index*/) {}
};

}  // namespace vomo
