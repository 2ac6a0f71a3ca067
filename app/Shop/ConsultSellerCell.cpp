/*
 * Builds a plain default-style cell under the given reuse identifier.
 */
#include "app/Shop/ConsultSellerCell.h"

namespace vomo {

ConsultSellerCell::ConsultSellerCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {}

}  // namespace vomo
