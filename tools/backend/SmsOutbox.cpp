#include "tools/backend/SmsOutbox.h"

#include <nlohmann/json.hpp>
#include <random>

#include "tools/backend/Database.h"

namespace vomo::tools {

namespace {

std::string randomCode() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 6; ++i)
        code.push_back(static_cast<char>('0' + digit(device)));
    return code;
}

}  // namespace

std::optional<std::string> SmsOutbox::codeRefusal(const std::string& mobile,
                                                  const std::string& clientAddress) {
    const auto count = [&](const std::string& what, const std::string& filter,
                           const std::vector<SqlValue>& args) {
        const auto row = db_.queryOne(
            "SELECT COALESCE(" + what + ", 0) AS n FROM sms_outbox WHERE code IS NOT NULL AND " + filter,
            args);
        return row.is_object() ? row["n"].get<std::int64_t>() : 0;
    };
    const auto hour = std::int64_t{3600};
    // Wrong tries rather than dead codes: a guesser who asks for a new code before the fifth try spends
    // as many of the day's tries.
    if (count("SUM(tries)", "mobile = ? AND sentAt > clock_now() - ?",
              {mobile, std::int64_t{kWrongTriesSeconds}}) >= kDeadCodes * kTries)
        return "验证码错误次数过多，请" + std::to_string(kWrongTriesSeconds / 3600) + "小时后再试";
    if (count("COUNT(*)", "mobile = ? AND sentAt > clock_now() - ?",
              {mobile, std::int64_t{kCodeGapSeconds}}) > 0)
        return "获取验证码太频繁，请" + std::to_string(kCodeGapSeconds / 60) + "分钟后再试";
    if (count("COUNT(*)", "mobile = ? AND sentAt > clock_now() - ?", {mobile, hour}) >= kCodesPerPhoneHour ||
        count("COUNT(*)", "clientAddress = ? AND sentAt > clock_now() - ?", {clientAddress, hour}) >=
            kCodesPerClientHour)
        return std::string("获取验证码次数过多，请稍后再试");
    return std::nullopt;
}

bool SmsOutbox::sendCode(const std::string& mobile, const std::string& clientAddress) {
    const auto code = randomCode();
    const auto text = "【青禾】您的验证码是" + code + "，" + std::to_string(kCodeSeconds / 60) +
                      "分钟内有效。如非本人操作，请忽略本短信。";
    // Only the newest code holds.
    return !db_.run("UPDATE sms_outbox SET used = 1 WHERE mobile = ? AND code IS NOT NULL", {mobile}) &&
           !db_.run("DELETE FROM sms_outbox WHERE sentAt <= clock_now() - ?", {std::int64_t{kKeptSeconds}}) &&
           !db_.run(
               "INSERT INTO sms_outbox (mobile, clientAddress, text, code, sentAt, expiresAt) "
               "VALUES (?, ?, ?, ?, clock_now(), clock_now() + ?)",
               {mobile, clientAddress, text, code, std::int64_t{kCodeSeconds}});
}

std::optional<std::string> SmsOutbox::useCode(const std::string& mobile, const std::string& code) {
    auto sent = db_.queryOne(
        "SELECT id, code, tries FROM sms_outbox WHERE mobile = ? AND code IS NOT NULL AND used = 0 AND "
        "expiresAt > clock_now() ORDER BY id DESC LIMIT 1",
        {mobile});
    if (!sent.is_object() || sent["tries"].get<std::int64_t>() >= kTries)
        return "验证码已失效，请重新获取";
    const auto id = sent["id"].get<std::int64_t>();
    if (text(sent["code"]) != code) {
        db_.run("UPDATE sms_outbox SET tries = tries + 1 WHERE id = ?", {id});
        return "验证码错误";
    }
    db_.run("UPDATE sms_outbox SET used = 1 WHERE id = ?", {id});
    return std::nullopt;
}

std::optional<std::string> SmsOutbox::lastText(const std::string& mobile) {
    auto row =
        db_.queryOne("SELECT text FROM sms_outbox WHERE mobile = ? ORDER BY id DESC LIMIT 1", {mobile});
    if (!row.is_object())
        return std::nullopt;
    return text(row["text"]);
}

}  // namespace vomo::tools
