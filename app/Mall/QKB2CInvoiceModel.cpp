/*
 * Formats the invoice's type, title and content into one line; the other three fields are left
 * out.
 */
#include "app/Mall/QKB2CInvoiceModel.h"

namespace vomo {

std::string QKB2CInvoiceModel::description() const {
    return "<QKB2CInvoiceModel invoiceType=" + invoiceType.description() +
           " invoiceTitle=" + invoiceTitle.description() + " invoiceContent=" + invoiceContent.description() +
           ">";
}

}  // namespace vomo
