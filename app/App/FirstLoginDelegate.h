#pragma once

namespace vomo {

/// Told when the guide pages have ended.
class FirstLoginDelegate {
  public:
    virtual ~FirstLoginDelegate() = default;
    virtual void onDoneButtonPressed() = 0;
};

}  // namespace vomo
