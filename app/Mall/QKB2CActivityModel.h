#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

/// A promotion (full-reduction) activity, as a mall order carries it. Every field holds the reply's value
/// as sent; the codes and flags are the back end's.
class QKB2CActivityModel {
  public:
    MallField activityNo;
    MallField activityName;
    MallField activityTypeName;
    /// The amount the promotion takes off.
    MallField privilegePrice;
    MallField type;
    MallField promotionType;
    /// Not in the reply: false after construction.
    bool clearable = false;
    MallField sponsor;
    MallField priority;
    MallField isAllParticipating;
    MallField hasPost;
    MallField hasCoupon;
    MallField rulesExclusive;
    MallField auditState;
    MallField publishState;
    MallField finishState;
    MallField delState;
    // The back office's own fields: the app reads none of them, so they stay empty.
    MallField remark;
    MallField auditUser;
    MallField auditDate;
    MallField publishUser;
    MallField publishDate;
    MallField updateUser;
    MallField updateDate;
    MallField createUser;
    MallField createDate;
    /// The picture's address: a path that is no whole address gets the mall image base in front.
    MallField picUrl;
    MallField stockState;

    /// Reads the activity's keys; a missing key leaves its field empty. Never fails.
    static QKB2CActivityModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CActivityModel activityNo=… activityName=… privilegePrice=…>".
    std::string description() const;
};

}  // namespace vomo
