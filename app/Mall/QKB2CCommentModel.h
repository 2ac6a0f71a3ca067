#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

/// One comment on a mall commodity, with the numbers of its comments by kind as the reply gives them.
class QKB2CCommentModel {
  public:
    MallField memberName;
    MallField commoName;
    MallField commentContent;
    MallField createTime;
    MallField commentScore;
    MallField generalNum;
    MallField goodNum;
    MallField inferiorNum;
    MallField total;

    /// Reads one element of a comments page; a missing key leaves its field empty. Never fails.
    static QKB2CCommentModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CCommentModel memberName=… commentScore=… commentContent=…>".
    std::string description() const;
};

}  // namespace vomo
