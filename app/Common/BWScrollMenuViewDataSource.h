#pragma once

namespace vomo {

class BWScrollMenuView;

/// Says how many titles a `BWScrollMenuView` shows. Not owned by the menu.
class BWScrollMenuViewDataSource {
  public:
    virtual ~BWScrollMenuViewDataSource() = default;
    virtual long numbersOfTitlesInMenuView(BWScrollMenuView& menuView) = 0;
};

}  // namespace vomo
