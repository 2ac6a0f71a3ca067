#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace vomo {

class IndexChannelChildModel;

/// A shop row of a channel's shop lists (the life-service channel, a channel's nearby shops), 78 high:
/// the shop's picture and name, its goods count, its distance or its life-service badge, and its monthly
/// sales. It stands in for the interface file's prototype "IndexChannelListCell"; the pages fill it
/// (`showShop` writes the texts every page shows) and decide between badge and distance.
class IndexChannelListCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexChannelListCell";

    explicit IndexChannelListCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::ImageView> shopImgV;
    std::shared_ptr<platform::ui::Label> shopNameLab;
    std::shared_ptr<platform::ui::Label> goodNoLab;
    std::shared_ptr<platform::ui::Label> nearByLab;
    std::shared_ptr<platform::ui::Button> lifeChannelTitleBtn;
    std::shared_ptr<platform::ui::Label> salesVolumeOfMonthLab;
    /// The thin line under the row; hidden unless the page draws it.
    std::shared_ptr<platform::ui::View> separatorLine;

    /// The shop's picture ("缓冲图片3" until it comes), name, "%@个商品", "%@m" and "月售%ld单"; a missing
    /// count or distance shows nothing. The badge is left to the page.
    void showShop(const IndexChannelChildModel& shop);

    std::string className() const override { return "IndexChannelListCell"; }
};

}  // namespace vomo
