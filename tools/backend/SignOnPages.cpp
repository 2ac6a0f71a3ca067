/*
 * Serves the sign-on web pages as raw HTML replies: login, registration, the two-step password
 * reset by SMS code, password change for a signed-in member, logout and a plain success page. The
 * login, registration and change forms post back to the address that served them, while the reset
 * steps alternate between ssoResetCode.do and ssoResetPwd.do. A refused post re-renders the form
 * with the mobile kept and the problem shown. Login and password change share LoginThrottle's
 * ceilings. Sessions are made and ended through SessionStore, and the replies set or clear its
 * token in the cookie. Database::run is read as failing when it returns true.
 */
#include "tools/backend/SignOnPages.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "tools/backend/Database.h"
#include "tools/backend/Envelope.h"
#include "tools/backend/HtmlPage.h"
#include "tools/backend/LoginThrottle.h"
#include "tools/backend/PasswordHash.h"
#include "tools/backend/PercentCoding.h"
#include "tools/backend/Router.h"
#include "tools/backend/SessionStore.h"
#include "tools/backend/SmsOutbox.h"

namespace vomo::tools {

namespace {

using Field = HtmlPage::Field;
using platform::foundation::logLine;

// Wrong old passwords given to the change-password form in one session before the session ends: its
// holder does not know the password (a session taken from the owner, say), and guesses no further with it.
constexpr int kSessionPasswordMisses = 3;

// Carries the request's appId, percent-encoded, through every form and link; without one it
// becomes an empty "?appId=".
std::string appIdQuery(const BackendRequest& request) {
    return "?appId=" + PercentCoding::encode(request.param("appId").value_or(""));
}

// Requires exactly 11 ASCII digits; a 12-digit number, a plus sign or a space is refused.
bool isMobile(const std::string& mobile) {
    if (mobile.size() != 11)
        return false;
    for (const char c : mobile) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Without a host in the request the redirect stays relative; otherwise it is made absolute with
// http and that host.
std::string absolute(const BackendRequest& request, const std::string& path) {
    return request.host.empty() ? path : "http://" + request.host + path;
}

// Called with an empty token and max age 0 to clear the cookie; HttpOnly keeps it out of page
// scripts.
std::string sessionCookie(const std::string& token, int maxAge) {
    return std::string(SessionStore::kCookieName) + "=" + token +
           "; Path=/; Max-Age=" + std::to_string(maxAge) + "; HttpOnly";
}

BackendReply loginPage(const BackendRequest& request, const std::string& mobile, const std::string& problem) {
    HtmlPage page("登录");
    page.heading("会员登录");
    if (!problem.empty())
        page.error(problem);
    page.form("/mobi/sso-login.do" + appIdQuery(request),
              {Field{"mobile", "手机号", "tel", mobile}, Field{"password", "密码", "password", ""}}, "登录");
    page.link("注册新用户", "/mobi/ssoReg.do" + appIdQuery(request));
    page.link("忘记密码", "/mobi/ssoResetPwd.do" + appIdQuery(request));
    return BackendReply::html(page.render());
}

BackendReply registerPage(const BackendRequest& request, const std::string& mobile,
                          const std::string& problem) {
    HtmlPage page("注册");
    page.heading("注册新用户");
    if (!problem.empty())
        page.error(problem);
    page.form("/mobi/ssoReg.do" + appIdQuery(request),
              {Field{"mobile", "手机号", "tel", mobile}, Field{"password", "密码", "password", ""}}, "注册");
    page.link("已有账号，去登录", "/mobi/sso-login.do" + appIdQuery(request));
    return BackendReply::html(page.render());
}

BackendReply resetPage(const BackendRequest& request, const std::string& mobile, const std::string& problem) {
    HtmlPage page("重置密码");
    page.heading("重置密码");
    if (!problem.empty())
        page.error(problem);
    page.form("/mobi/ssoResetCode.do" + appIdQuery(request), {Field{"mobile", "手机号", "tel", mobile}},
              "获取验证码");
    page.link("返回登录", "/mobi/sso-login.do" + appIdQuery(request));
    return BackendReply::html(page.render());
}

/// The second step: the code sent to the phone and the new password.
BackendReply resetCodePage(const BackendRequest& request, const std::string& mobile, const std::string& note,
                           const std::string& problem) {
    HtmlPage page("重置密码");
    page.heading("重置密码");
    if (!note.empty())
        page.paragraph(note);
    if (!problem.empty())
        page.error(problem);
    page.form("/mobi/ssoResetPwd.do" + appIdQuery(request),
              {Field{"mobile", "手机号", "tel", mobile}, Field{"code", "验证码", "text", ""},
               Field{"password", "新密码", "password", ""}},
              "重置密码");
    // The "get a new code" link leads to the GET of ssoResetPwd.do, which shows the first step
    // again.
    page.link("重新获取验证码", "/mobi/ssoResetPwd.do" + appIdQuery(request));
    return BackendReply::html(page.render());
}

// Posts to the same address its GET serves, with no appId; the POST handler takes the member from
// the session, not from the form.
BackendReply modifyPage(const std::string& problem) {
    HtmlPage page("修改密码");
    page.heading("修改密码");
    if (!problem.empty())
        page.error(problem);
    page.form(
        "/wap/sso-v1/getModifyPwd.do",
        {Field{"oldPassword", "原密码", "password", ""}, Field{"newPassword", "新密码", "password", ""}},
        "确认修改");
    return BackendReply::html(page.render());
}

BackendReply resultPage(const std::string& title, const std::string& text, const std::string& linkText,
                        const std::string& href) {
    HtmlPage page(title);
    page.heading(title);
    page.paragraph(text);
    if (!linkText.empty())
        page.link(linkText, href);
    return BackendReply::html(page.render());
}

// Length is counted in bytes, so two three-byte characters also reach six.
std::string passwordProblem(const std::string& password) {
    if (password.size() < 6)
        return "密码至少6位";
    return {};
}

}  // namespace

void SignOnPages::install(Router& router, Database& db, SessionStore& sessions) {
    router.raw("GET", "mobi/sso-login.do",
               [](const BackendRequest& request) { return loginPage(request, "", ""); });

    router.raw("POST", "mobi/sso-login.do", [&db, &sessions](const BackendRequest& request) {
        const auto mobile = request.formValue("mobile").value_or("");
        const auto password = request.formValue("password").value_or("");
        const auto& client = request.clientAddress;
        // What is no mobile is refused before anything of it is kept or logged.
        if (!isMobile(mobile))
            return loginPage(request, mobile, "请输入11位手机号");
        // memberId stays empty for an unknown mobile, but the throttle is still asked with the
        // mobile and client, so guesses at unregistered numbers are held as well.
        auto member = db.queryOne(
            "SELECT id, mobile, salt, passwordHash, loginCount, cnName FROM members "
            "WHERE mobile = ?",
            {mobile});
        std::optional<std::int64_t> memberId;
        if (member.is_object())
            memberId = member["id"].get<std::int64_t>();
        LoginThrottle throttle(db);
        // The throttle is asked before the password is compared, so a held mobile or address
        // learns nothing about the password.
        if (auto held = throttle.refusal(mobile, memberId, client)) {
            logLine("vomo-backend: login of " + mobile + " from " + client + " refused: " + *held);
            return loginPage(request, mobile, *held);
        }
        // An unknown mobile and a wrong password give the same message, and both count as a
        // failure for the throttle.
        if (!memberId || PasswordHash::of(member["salt"].get<std::string>(), password) !=
                             member["passwordHash"].get<std::string>()) {
            logLine("vomo-backend: login refused for " + mobile);
            throttle.failed(mobile, client);
            return loginPage(request, mobile, "手机号或密码错误");
        }
        // A session is stored only after the throttle records the success. An empty token means it
        // could not be stored, so the member sees a retry message and no cookie is set.
        throttle.signedIn(*memberId, mobile, client);
        const auto token = sessions.create(*memberId);
        if (token.empty())
            return loginPage(request, mobile, "登录失败，请重试");
        // loginCount is read before the increment, so only the login that finds it at 0 counts as
        // the first.
        const bool first = member["loginCount"].get<std::int64_t>() == 0;
        db.run("UPDATE members SET loginCount = loginCount + 1 WHERE id = ?", {*memberId});
        // The app tells a first-time member that a coupon is waiting; it is.
        if (first) {
            // Grants the coupon named by the coupon.newMember setting only when that coupon
            // exists; OR IGNORE leaves an already-held coupon as it is.
            db.run(
                "INSERT OR IGNORE INTO member_coupons (memberId, couponNo) SELECT ?, value FROM settings "
                "WHERE key = 'coupon.newMember' AND value IN (SELECT couponNo FROM coupons)",
                {*memberId});
        }
        const auto cnName = text(member["cnName"]);
        // The redirect carries the mobile, the first-login flag and the display name, each
        // percent-encoded, and the reply sets the session cookie for the store's lifetime.
        auto reply = BackendReply::redirect(absolute(
            request, "/appSuccess?from=sso&mobile=" + PercentCoding::encode(mobile) +
                         "&firstLogin=" + (first ? "1" : "0") + "&cnName=" + PercentCoding::encode(cnName)));
        reply.headers.emplace_back("Set-Cookie", sessionCookie(token, SessionStore::kLifetimeSeconds));
        return reply;
    });

    router.raw("GET", "mobi/ssoReg.do",
               [](const BackendRequest& request) { return registerPage(request, "", ""); });

    router.raw("POST", "mobi/ssoReg.do", [&db](const BackendRequest& request) {
        const auto mobile = request.formValue("mobile").value_or("");
        const auto password = request.formValue("password").value_or("");
        if (!isMobile(mobile))
            return registerPage(request, mobile, "请输入11位手机号");
        if (auto problem = passwordProblem(password); !problem.empty())
            return registerPage(request, mobile, problem);
        // An existing mobile is refused before a salt is made or anything is written.
        if (db.queryOne("SELECT id FROM members WHERE mobile = ?", {mobile}).is_object())
            return registerPage(request, mobile, "该手机号已注册");
        const auto salt = PasswordHash::newSalt();
        // The display name starts as the mobile and loginCount starts at 0, so the first login
        // grants the new-member coupon.
        if (db.run(
                "INSERT INTO members (mobile, salt, passwordHash, cnName, loginCount) VALUES (?, ?, ?, ?, 0)",
                {mobile, salt, PasswordHash::of(salt, password), mobile}))
            return registerPage(request, mobile, "注册失败，请重试");
        // The member number is built from the new row's id, e.g. id 42 gives "M00000042".
        // lastInsertId has to be read right after the insert.
        db.run("UPDATE members SET memberNo = 'M' || printf('%08d', id) WHERE id = ?", {db.lastInsertId()});
        return resultPage("注册", "注册成功，请登录", "去登录", "/mobi/sso-login.do" + appIdQuery(request));
    });

    router.raw("GET", "mobi/ssoResetPwd.do",
               [](const BackendRequest& request) { return resetPage(request, "", ""); });

    // A password is reset only with the code sent to the member's phone, so knowing a mobile is not enough.
    router.raw("POST", "mobi/ssoResetCode.do", [&db](const BackendRequest& request) {
        const auto mobile = request.formValue("mobile").value_or("");
        if (!isMobile(mobile))
            return resetPage(request, mobile, "请输入11位手机号");
        // An unregistered mobile is told so before any code is sent.
        if (!db.queryOne("SELECT id FROM members WHERE mobile = ?", {mobile}).is_object())
            return resetPage(request, mobile, "该手机号未注册");
        SmsOutbox outbox(db);
        // SmsOutbox decides, by mobile and client address, whether another code may go out; a
        // refusal is logged and shown on the first step.
        if (auto refusal = outbox.codeRefusal(mobile, request.clientAddress)) {
            logLine("vomo-backend: code for " + mobile + " from " + request.clientAddress +
                    " refused: " + *refusal);
            return resetPage(request, mobile, *refusal);
        }
        if (!outbox.sendCode(mobile, request.clientAddress))
            return resetPage(request, mobile, "验证码发送失败，请重试");
        return resetCodePage(request, mobile, "验证码已发送，10分钟内有效", "");
    });

    router.raw("POST", "mobi/ssoResetPwd.do", [&db](const BackendRequest& request) {
        const auto mobile = request.formValue("mobile").value_or("");
        const auto code = request.formValue("code").value_or("");
        const auto password = request.formValue("password").value_or("");
        if (!isMobile(mobile))
            return resetPage(request, mobile, "请输入11位手机号");
        // The new password is checked before the code, so a too-short password is answered without
        // touching the code.
        if (auto problem = passwordProblem(password); !problem.empty())
            return resetCodePage(request, mobile, "", problem);
        auto member = db.queryOne("SELECT id FROM members WHERE mobile = ?", {mobile});
        if (!member.is_object())
            return resetPage(request, mobile, "该手机号未注册");
        // useCode returns a problem text or nothing; any problem is logged and the second step is
        // shown again.
        if (auto problem = SmsOutbox(db).useCode(mobile, code, request.clientAddress)) {
            logLine("vomo-backend: password reset of " + mobile + " from " + request.clientAddress +
                    " refused: " + *problem);
            return resetCodePage(request, mobile, "", *problem);
        }
        const auto memberId = member["id"].get<std::int64_t>();
        // Three steps run in order and stop at the first failure: the new salt and hash are
        // stored, every session of the member is dropped, and LoginThrottle is told to forget the
        // mobile.
        const auto salt = PasswordHash::newSalt();
        // Whoever held a session of the member (or was guessing the old password) starts again.
        if (db.run("UPDATE members SET salt = ?, passwordHash = ? WHERE id = ?",
                   {salt, PasswordHash::of(salt, password), memberId}) ||
            db.run("DELETE FROM sessions WHERE memberId = ?", {memberId}) ||
            !LoginThrottle(db).forget(mobile))
            return resetCodePage(request, mobile, "", "重置失败，请重试");
        return resultPage("重置密码", "密码已重置，请登录", "去登录",
                          "/mobi/sso-login.do" + appIdQuery(request));
    });

    // Shows the form only to a signed-in request; the login link here carries no appId.
    router.raw("GET", "wap/sso-v1/getModifyPwd.do", [](const BackendRequest& request) {
        if (!request.memberId)
            return resultPage("修改密码", "未登录，请先登录", "登录", "/mobi/sso-login.do");
        return modifyPage("");
    });

    router.raw("POST", "wap/sso-v1/getModifyPwd.do", [&db, &sessions](const BackendRequest& request) {
        if (!request.memberId)
            return resultPage("修改密码", "未登录，请先登录", "登录", "/mobi/sso-login.do");
        const auto oldPassword = request.formValue("oldPassword").value_or("");
        const auto newPassword = request.formValue("newPassword").value_or("");
        auto member =
            db.queryOne("SELECT mobile, salt, passwordHash FROM members WHERE id = ?", {*request.memberId});
        if (!member.is_object())
            return modifyPage("会员不存在");
        // The old password is guessed as a login's is: it counts as one and the same ceilings hold it.
        const auto mobile = text(member["mobile"]);
        // The throttle is keyed by the member's stored mobile, so failures here add to the same
        // count as failed logins of that mobile.
        LoginThrottle throttle(db);
        if (auto held = throttle.refusal(mobile, request.memberId, request.clientAddress)) {
            logLine("vomo-backend: change of password of " + mobile + " from " + request.clientAddress +
                    " refused: " + *held);
            return modifyPage(*held);
        }
        // A wrong old password counts twice, once for the throttle and once for this session.
        // Against kSessionPasswordMisses, misses 1 and 2 show the form again, while the third
        // removes the session and clears the cookie.
        if (PasswordHash::of(member["salt"].get<std::string>(), oldPassword) != member["passwordHash"]) {
            throttle.failed(mobile, request.clientAddress);
            if (sessions.passwordMissed(request.sessionToken) < kSessionPasswordMisses)
                return modifyPage("原密码错误");
            logLine("vomo-backend: session of " + mobile +
                    " ended: " + std::to_string(kSessionPasswordMisses) + " wrong old passwords");
            sessions.remove(request.sessionToken);
            auto reply =
                resultPage("修改密码", "原密码错误次数过多，请重新登录", "登录", "/mobi/sso-login.do");
            reply.headers.emplace_back("Set-Cookie", sessionCookie("", 0));
            return reply;
        }
        // The new password's length is checked only after the old one is proven, so a short new
        // password costs no guess.
        if (auto problem = passwordProblem(newPassword); !problem.empty())
            return modifyPage(problem);
        const auto salt = PasswordHash::newSalt();
        // Whoever held another session of the member (with the old password, say) signs in again.
        if (db.run("UPDATE members SET salt = ?, passwordHash = ? WHERE id = ?",
                   {salt, PasswordHash::of(salt, newPassword), *request.memberId}) ||
            !sessions.removeOthers(*request.memberId, request.sessionToken))
            return modifyPage("修改失败，请重试");
        return resultPage("修改密码", "密码修改成功", "", "");
    });

    // The app asks for this address twice: its request layer (whose user agent carries the "BrowserMatch"
    // marker) wants a JSONP reply, while the logout web page must end on the "appSuccess" address.
    router.raw("GET", "wap/sso-v1/exit.ihtml", [&sessions](const BackendRequest& request) {
        // The session is removed before either reply is built, and both replies clear the cookie.
        sessions.remove(request.sessionToken);
        const bool fromRequestLayer = request.userAgent.find("BrowserMatch") != std::string::npos;
        auto reply = fromRequestLayer
                         ? BackendReply::jsonp(Envelope::ok(nlohmann::json::object(), "退出成功"))
                         : BackendReply::redirect(absolute(request, "/appSuccess?from=logout"));
        reply.headers.emplace_back("Set-Cookie", sessionCookie("", 0));
        return reply;
    });

    // This is the page the login and logout redirects land on.
    router.raw("GET", "appSuccess",
               [](const BackendRequest&) { return resultPage("操作成功", "操作成功", "", ""); });
}

}  // namespace vomo::tools
