#pragma once

namespace vomo {

/// Told by the order detail that the shopper cancelled the order it shows.
class OrderDetailDelegate {
  public:
    virtual ~OrderDetailDelegate() = default;
    /// The flag is not read.
    virtual void cancelOrderSuccess(bool cancelled) = 0;
};

}  // namespace vomo
