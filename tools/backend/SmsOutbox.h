#pragma once

#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// The texts the back end sends to members' phones. There is no carrier here: a text is kept in the
/// outbox for `kKeptSeconds`, from where the driver reads it as the phone would show it.
///
/// A verification code has six digits and belongs to the client address that asked for it: it holds for
/// ten minutes of the back end's clock, for five tries and one use, from that address alone. Another
/// address has no code of the phone to try, so a stranger can neither use nor spend the owner's; a newer
/// code for the same address replaces the older, and a code used spends every code of the phone.
///
/// Codes are rationed, so that a guesser cannot ask for code after code (each a text to the member) until
/// one is guessed, while no stranger spends what the owner may ask for:
/// - one phone from one address: one a minute and `kCodesPerPhoneHour` an hour;
/// - one address: `kCodesPerClientHour` an hour whatever the phones (generous: the driver, the tests and
///   every shopper on this machine share 127.0.0.1);
/// - one phone from all the addresses its member has not signed in from: `kStrangerCodesPerPhoneHour` an
///   hour together. The member on an address it signed in from is outside this share, so strangers who
///   spend it keep the owner out nowhere it signed in from; and all strangers together have at most
///   `kStrangerCodesPerPhoneHour` times `kTries` tries at a phone's codes an hour.
class SmsOutbox {
  public:
    static constexpr int kCodeSeconds = 10 * 60;
    static constexpr int kTries = 5;
    static constexpr int kCodeGapSeconds = 60;
    static constexpr int kCodesPerPhoneHour = 5;
    static constexpr int kCodesPerClientHour = 20;
    static constexpr int kStrangerCodesPerPhoneHour = 5;
    /// Long past every count above; the driver reads a phone's last text.
    static constexpr int kKeptSeconds = 24 * 3600;

    explicit SmsOutbox(Database& db) : db_(db) {}

    /// Why `mobile` gets no code now when `clientAddress` asks for one (what the member is told); nothing
    /// when it may.
    std::optional<std::string> codeRefusal(const std::string& mobile, const std::string& clientAddress);
    /// Sends a new verification code to `mobile` for `clientAddress`; false when it could not be kept.
    bool sendCode(const std::string& mobile, const std::string& clientAddress);
    /// Uses up the code `code` that `clientAddress` asked for `mobile`: nothing when it holds, else what
    /// the member is told.
    std::optional<std::string> useCode(const std::string& mobile, const std::string& code,
                                       const std::string& clientAddress);
    /// The last text sent to `mobile`.
    std::optional<std::string> lastText(const std::string& mobile);

  private:
    Database& db_;
};

}  // namespace vomo::tools
