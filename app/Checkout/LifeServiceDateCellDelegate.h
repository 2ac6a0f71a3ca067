#pragma once

namespace vomo {

class SupportServiceTime;

/// Told which date of a date row the shopper tapped.
class LifeServiceDateCellDelegate {
  public:
    virtual ~LifeServiceDateCellDelegate() = default;
    virtual void lifeServiceDateCellBtnClick(SupportServiceTime& date) = 0;
};

}  // namespace vomo
