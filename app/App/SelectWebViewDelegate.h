#pragma once

namespace vomo {

/// Told when the launch advertisement page has ended.
class SelectWebViewDelegate {
  public:
    virtual ~SelectWebViewDelegate() = default;
    virtual void selectWebView() = 0;
};

}  // namespace vomo
