#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace vomo {

/// The root of a tab whose own screen has not been built yet: a plain screen with the tab's title.
class TabPlaceholderVC : public platform::ui::ViewController {
  public:
    explicit TabPlaceholderVC(std::string tabTitle);

  protected:
    void viewDidLoad() override;
};

}  // namespace vomo
