#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A head row of the option picker: the title of the section under it, in a row 40 high. The date and
/// the time-slot sections each have their own (`LifeServiceHeadDateCell`, `LifeServiceHeadTimeCell`).
class OptionHeadCell : public platform::ui::TableViewCell {
  protected:
    OptionHeadCell(const char* reuseIdentifier, const std::string& title);
};

}  // namespace vomo
