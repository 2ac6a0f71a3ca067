/*
 * Builds one logistics step from a reply dictionary by reading only its context and time keys, and
 * prints the step as one line with the time first.
 */
#include "app/Mall/QKB2CLogisticsDetailModel.h"

#include <nlohmann/json.hpp>

namespace vomo {

// Only the two keys are read, so expressDetailVoList is untouched and stays nil.
QKB2CLogisticsDetailModel QKB2CLogisticsDetailModel::initWithAttributes(const nlohmann::json& attributes) {
    QKB2CLogisticsDetailModel step;
    step.expressContext = MallField::forKey(attributes, "expressContext");
    step.expressFtime = MallField::forKey(attributes, "expressFtime");
    return step;
}

std::string QKB2CLogisticsDetailModel::description() const {
    return "<QKB2CLogisticsDetailModel expressFtime=" + expressFtime.description() +
           " expressContext=" + expressContext.description() + ">";
}

}  // namespace vomo
