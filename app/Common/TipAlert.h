#pragma once

#include <string>

namespace vomo {

/// The app's plain notice: `message` under "温馨提示" with one "确定" button, nothing told when it closes.
class TipAlert {
  public:
    static void show(const std::string& message);
};

}  // namespace vomo
