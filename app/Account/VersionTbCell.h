#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A row for the app's version; registered with the settings page's table, filled by no page.
class VersionTbCell : public platform::ui::TableViewCell {
  public:
    explicit VersionTbCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::Label> versionLbl;

    std::string className() const override { return "VersionTbCell"; }
};

}  // namespace vomo
