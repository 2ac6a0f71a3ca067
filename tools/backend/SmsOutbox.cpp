/*
 * Rations, sends, checks and spends the six-digit verification codes and other texts kept in the
 * sms_outbox table, with every limit counted against the back end's own clock_now(). codeRefusal
 * is asked before sendCode, and sendCode runs no check of its own. sendCode marks the address's
 * older codes used, drops rows older than kKeptSeconds and inserts the new one. useCode looks only
 * at the newest live code of that phone and address, and lastText reads the newest row of any kind
 * for the phone.
 */
#include "tools/backend/SmsOutbox.h"

#include <nlohmann/json.hpp>
#include <random>

#include "tools/backend/Database.h"

namespace vomo::tools {

namespace {

// Each digit comes from std::random_device, so leading zeros stay, as in "047391".
std::string randomCode() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 6; ++i)
        code.push_back(static_cast<char>('0' + digit(device)));
    return code;
}

/// The addresses the member of a mobile has signed in from.
constexpr const char* kSignedInFrom =
    "SELECT s.clientAddress FROM sign_in_addresses s JOIN members m ON m.id = s.memberId WHERE m.mobile = ?";

}  // namespace

std::optional<std::string> SmsOutbox::codeRefusal(const std::string& mobile,
                                                  const std::string& clientAddress) {
    // Counts the code rows of the last `seconds` that match `filter`; `seconds` is appended as the
    // last bound value, and a missing row counts as 0.
    const auto count = [&](const std::string& filter, std::vector<SqlValue> args, std::int64_t seconds) {
        args.emplace_back(seconds);
        const auto row = db_.queryOne("SELECT COUNT(*) AS n FROM sms_outbox WHERE code IS NOT NULL AND " +
                                          filter + " AND sentAt > clock_now() - ?",
                                      args);
        return row.is_object() ? row["n"].get<std::int64_t>() : 0;
    };
    const auto hour = std::int64_t{3600};
    // The one-minute gap is tested first, so its message (here "1 minute") wins over the hourly
    // refusals.
    if (count("mobile = ? AND clientAddress = ?", {mobile, clientAddress}, kCodeGapSeconds) > 0)
        return "获取验证码太频繁，请" + std::to_string(kCodeGapSeconds / 60) + "分钟后再试";
    const std::string tooMany = "获取验证码次数过多，请稍后再试";
    if (count("mobile = ? AND clientAddress = ?", {mobile, clientAddress}, hour) >= kCodesPerPhoneHour ||
        count("clientAddress = ?", {clientAddress}, hour) >= kCodesPerClientHour)
        return tooMany;
    // The bound values follow the placeholders: the client address first, then the mobile used
    // inside kSignedInFrom.
    const bool signedInHere =
        db_.queryOne(std::string("SELECT 1 AS known WHERE ? IN (") + kSignedInFrom + ")",
                     {clientAddress, mobile})
            .is_object();
    // Only an address the member never signed in from draws on this shared hourly share; the
    // mobile is bound twice, for the filter and for the subquery.
    if (!signedInHere && count(std::string("mobile = ? AND clientAddress NOT IN (") + kSignedInFrom + ")",
                               {mobile, mobile}, hour) >= kStrangerCodesPerPhoneHour)
        return tooMany;
    return std::nullopt;
}

bool SmsOutbox::sendCode(const std::string& mobile, const std::string& clientAddress) {
    const auto code = randomCode();
    const auto text = "【青禾】您的验证码是" + code + "，" + std::to_string(kCodeSeconds / 60) +
                      "分钟内有效。如非本人操作，请忽略本短信。";
    // Only the newest code of the address holds; those of other addresses are theirs.
    return !db_.run(
               "UPDATE sms_outbox SET used = 1 WHERE mobile = ? AND clientAddress = ? AND code IS NOT NULL",
               {mobile, clientAddress}) &&
           !db_.run("DELETE FROM sms_outbox WHERE sentAt <= clock_now() - ?", {std::int64_t{kKeptSeconds}}) &&
           !db_.run(
               "INSERT INTO sms_outbox (mobile, clientAddress, text, code, sentAt, expiresAt) "
               "VALUES (?, ?, ?, ?, clock_now(), clock_now() + ?)",
               {mobile, clientAddress, text, code, std::int64_t{kCodeSeconds}});
}

std::optional<std::string> SmsOutbox::useCode(const std::string& mobile, const std::string& code,
                                              const std::string& clientAddress) {
    // Only the newest unused, unexpired code of this phone and address is tried, so an older code
    // fails even when its digits are right.
    auto sent = db_.queryOne(
        "SELECT id, code, tries FROM sms_outbox WHERE mobile = ? AND clientAddress = ? AND code IS NOT NULL "
        "AND used = 0 AND expiresAt > clock_now() ORDER BY id DESC LIMIT 1",
        {mobile, clientAddress});
    // A code that has had kTries wrong guesses reads as expired, exactly as a missing one does.
    if (!sent.is_object() || sent["tries"].get<std::int64_t>() >= kTries)
        return "验证码已失效，请重新获取";
    if (text(sent["code"]) != code) {
        db_.run("UPDATE sms_outbox SET tries = tries + 1 WHERE id = ?", {sent["id"].get<std::int64_t>()});
        return "验证码错误";
    }
    // The password is reset: what other addresses asked for since is no use to anyone.
    db_.run("UPDATE sms_outbox SET used = 1 WHERE mobile = ? AND code IS NOT NULL", {mobile});
    return std::nullopt;
}

// This can be any kind of text, not only a code, and it may already be used or expired.
std::optional<std::string> SmsOutbox::lastText(const std::string& mobile) {
    auto row =
        db_.queryOne("SELECT text FROM sms_outbox WHERE mobile = ? ORDER BY id DESC LIMIT 1", {mobile});
    if (!row.is_object())
        return std::nullopt;
    return text(row["text"]);
}

}  // namespace vomo::tools
