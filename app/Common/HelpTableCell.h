#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// The title row of a help question: the question and an arrow that points up while its answer shows.
class HelpTableCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "HelpTableCell";

    HelpTableCell();

    std::shared_ptr<platform::ui::Label> labeltitle;
    std::shared_ptr<platform::ui::ImageView> arrow_up;
    std::shared_ptr<platform::ui::ImageView> arrow_down;
    bool isOpen = false;

    void setOpen();
    void setClosed();

    std::string className() const override { return "HelpTableCell"; }
};

}  // namespace vomo
