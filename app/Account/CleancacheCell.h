#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// The picture-cache row of the "my" centre and the settings page: an icon, a title and the size text.
class CleancacheCell : public platform::ui::TableViewCell {
  public:
    explicit CleancacheCell(std::string reuseIdentifier);

    std::shared_ptr<platform::ui::Label> cacheSize;
    std::shared_ptr<platform::ui::ImageView> imgView;

    std::string className() const override { return "CleancacheCell"; }
};

}  // namespace vomo
