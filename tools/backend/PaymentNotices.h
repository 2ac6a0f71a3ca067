#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vomo::tools {

class Database;
class Router;

/// The notice addresses of the three payment providers: their servers POST a signed notice of each paid
/// order here (form fields), as the platform's payment stand-ins do before they hand the result to the app.
/// A notice is taken when the provider's signature (RSA with SHA-256 over the other fields as "key=value"
/// pairs in ascending key order joined by '&') checks out with the provider's public key, the trade
/// succeeded, the order exists and the amount is what the order still owes: the order is then marked paid,
/// once. A repeated notice is acknowledged and changes nothing; a bad signature, a wrong amount or an
/// unknown order is refused and logged. Every notice is recorded, for `kKeptSeconds`; of one that the
/// provider did not sign, which anyone may send, only a small record is kept (the start of its order
/// number, `BoundedText`), for `kUnsignedKeptSeconds`.
class PaymentNotices {
  public:
    enum class Provider { Alipay, Wechat, UnionPay };

    static constexpr int kKeptSeconds = 30 * 24 * 3600;
    static constexpr int kUnsignedKeptSeconds = 24 * 3600;

    static void install(Router& router, Database& db);

    /// The path of a provider's notice address, below the back end's base address.
    static std::string path(Provider provider);
    /// Whether the provider signed these fields.
    static bool verify(Provider provider, const std::vector<std::pair<std::string, std::string>>& fields);
    /// The text the signature covers.
    static std::string signedText(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace vomo::tools
