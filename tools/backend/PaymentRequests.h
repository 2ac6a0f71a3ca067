#pragma once

namespace vomo::tools {

class Database;
class Router;

/// Online payment: the signed payment data the app hands to the Alipay, WeChat Pay and UnionPay services,
/// and the notices of those services' servers that mark an order paid.
class PaymentRequests {
  public:
    static void install(Router& router, Database& db);
};

}  // namespace vomo::tools
