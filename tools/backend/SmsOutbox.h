#pragma once

#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// The texts the back end sends to members' phones. There is no carrier here: a text is kept in the
/// outbox for `kKeptSeconds`, from where the driver reads it as the phone would show it. A verification code
/// has six digits, holds for ten minutes of the back end's clock, for five tries and one use; a newer code
/// replaces it.
///
/// Codes are rationed, so that a guesser cannot ask for code after code (each a text to the member) until
/// one is guessed: a phone gets one a minute and `kCodesPerPhoneHour` an hour; one client address gets
/// `kCodesPerClientHour` an hour whatever the phones (generous: the driver, the tests and every shopper on
/// this machine share 127.0.0.1); and once the codes of a phone sent within a day took the wrong tries of
/// `kDeadCodes` codes, the phone gets no code until enough of them are a day old.
class SmsOutbox {
  public:
    static constexpr int kCodeSeconds = 10 * 60;
    static constexpr int kTries = 5;
    static constexpr int kCodeGapSeconds = 60;
    static constexpr int kCodesPerPhoneHour = 5;
    static constexpr int kCodesPerClientHour = 20;
    static constexpr int kDeadCodes = 3;
    static constexpr int kWrongTriesSeconds = 24 * 3600;
    /// Long past every count above; the driver reads a phone's last text.
    static constexpr int kKeptSeconds = 24 * 3600;

    explicit SmsOutbox(Database& db) : db_(db) {}

    /// Why `mobile` gets no code now when `clientAddress` asks for one (what the member is told); nothing
    /// when it may.
    std::optional<std::string> codeRefusal(const std::string& mobile, const std::string& clientAddress);
    /// Sends a new verification code to `mobile`, asked for from `clientAddress`; false when it could not
    /// be kept.
    bool sendCode(const std::string& mobile, const std::string& clientAddress);
    /// Uses up the code `code` sent to `mobile`: nothing when it holds, else what the member is told.
    std::optional<std::string> useCode(const std::string& mobile, const std::string& code);
    /// The last text sent to `mobile`.
    std::optional<std::string> lastText(const std::string& mobile);

  private:
    Database& db_;
};

}  // namespace vomo::tools
