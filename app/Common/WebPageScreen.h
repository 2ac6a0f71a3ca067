#pragma once

#include <string>

namespace vomo {

/// What the web page screen ("First"/"HomeBannerItemWebVC") offers the screens that open it: the address
/// to load, set before it is pushed. The web page screen implements it, so the screens that open pages do
/// not depend on its class.
class WebPageScreen {
  public:
    virtual ~WebPageScreen() = default;
    virtual void setUrlString(const std::string& urlString) = 0;
};

}  // namespace vomo
