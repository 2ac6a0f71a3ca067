#pragma once

#include <optional>
#include <string>

namespace vomo::tools {

class Database;

/// The texts the back end sends to members' phones. There is no carrier here: a text is kept in the
/// outbox, from where the driver reads it as the phone would show it. A verification code has six digits,
/// holds for ten minutes of the back end's clock, for five tries and one use; a newer code replaces it.
class SmsOutbox {
  public:
    static constexpr int kCodeSeconds = 10 * 60;
    static constexpr int kTries = 5;

    explicit SmsOutbox(Database& db) : db_(db) {}

    /// Sends a new verification code to `mobile`; false when it could not be kept.
    bool sendCode(const std::string& mobile);
    /// Uses up the code `code` sent to `mobile`: nothing when it holds, else what the member is told.
    std::optional<std::string> useCode(const std::string& mobile, const std::string& code);
    /// The last text sent to `mobile`.
    std::optional<std::string> lastText(const std::string& mobile);

  private:
    Database& db_;
};

}  // namespace vomo::tools
