/*
 * Builds a promotion activity record from one reply object, reading each key through
 * MallField::forKey into the field of the same name. The only value it changes is the picture
 * path, which it turns into a full address before storing. description() gives a short debug line
 * of the number, name and privilege price.
 */
#include "app/Mall/QKB2CActivityModel.h"

#include <nlohmann/json.hpp>

#include "app/Network/AppConfig.h"

namespace vomo {

// Only the keys below are read. clearable and the back-office fields (remark through createDate)
// keep their defaults.
QKB2CActivityModel QKB2CActivityModel::initWithAttributes(const nlohmann::json& attributes) {
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    QKB2CActivityModel activity;
    activity.activityNo = read("activityNo");
    activity.activityName = read("activityName");
    activity.activityTypeName = read("activityTypeName");
    activity.privilegePrice = read("privilegePrice");
    activity.picUrl = read("picUrl");
    // This runs only when picUrl holds text, so a missing or textless picUrl stays as read.
    // Otherwise the text goes through AppConfig::mallImageUrl and the result replaces the field.
    if (auto path = activity.picUrl.text()) {
        activity.picUrl = MallField::fromText(AppConfig::mallImageUrl(*path));
    }
    activity.type = read("type");
    activity.promotionType = read("promotionType");
    activity.sponsor = read("sponsor");
    activity.priority = read("priority");
    activity.isAllParticipating = read("isAllParticipating");
    activity.hasPost = read("hasPost");
    activity.hasCoupon = read("hasCoupon");
    activity.rulesExclusive = read("rulesExclusive");
    activity.auditState = read("auditState");
    activity.publishState = read("publishState");
    activity.finishState = read("finishState");
    activity.delState = read("delState");
    activity.stockState = read("stockState");
    return activity;
}

std::string QKB2CActivityModel::description() const {
    return "<QKB2CActivityModel activityNo=" + activityNo.description() +
           " activityName=" + activityName.description() + " privilegePrice=" + privilegePrice.description() +
           ">";
}

}  // namespace vomo
