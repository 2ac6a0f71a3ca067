/*
 * Reads one comment element key by key into its fields, and gives a short debug line of member,
 * score and content.
 */
#include "app/Mall/QKB2CCommentModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

// generalNum, goodNum, inferiorNum and total are copied as sent. Nothing checks that the three
// counts add up to total.
QKB2CCommentModel QKB2CCommentModel::initWithAttributes(const nlohmann::json& attributes) {
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    QKB2CCommentModel comment;
    comment.commoName = read("commoName");
    comment.memberName = read("memberName");
    comment.commentContent = read("commentContent");
    comment.createTime = read("createTime");
    comment.commentScore = read("commentScore");
    comment.generalNum = read("generalNum");
    comment.goodNum = read("goodNum");
    comment.inferiorNum = read("inferiorNum");
    comment.total = read("total");
    return comment;
}

std::string QKB2CCommentModel::description() const {
    return "<QKB2CCommentModel memberName=" + memberName.description() +
           " commentScore=" + commentScore.description() + " commentContent=" + commentContent.description() +
           ">";
}

}  // namespace vomo
