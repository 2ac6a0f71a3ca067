/*
 * Builds a 320 by 45 version row holding one label inset 15 points, whose text is left for the
 * caller to set.
 */
#include "app/Account/VersionTbCell.h"

#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

VersionTbCell::VersionTbCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 45));
    versionLbl = platform::ui::Label::create(Rect(15, 12, 290, 21));
    contentView().addSubview(versionLbl);
}

}  // namespace vomo
