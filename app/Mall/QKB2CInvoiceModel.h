#pragma once

#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

/// The invoice of a mall order: made plain and filled field by field (the mall order record fills the
/// last four from its "orderInvoice", with the values as sent). The save-invoice request sends the same six
/// values.
class QKB2CInvoiceModel {
  public:
    MallField orderNo;
    /// Whether the shopper wants an invoice.
    MallField useInvoice;
    MallField invoiceType;
    MallField invoiceTitleType;
    /// The title printed on the invoice.
    MallField invoiceTitle;
    /// The content line ("detail" in replies and requests).
    MallField invoiceContent;

    /// One line: "<QKB2CInvoiceModel invoiceType=… invoiceTitle=… invoiceContent=…>".
    std::string description() const;
};

}  // namespace vomo
