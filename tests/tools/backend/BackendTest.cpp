/*
 * Implements the fixture. SetUp makes a temporary home, starts a manual-clock server in its
 * backend folder and connects a client. TearDown releases the client, the server and the home, in
 * that order. Requests carry the app's user agent and, after login, the session cookie. page
 * builds the escaped JSONP addresses, and unwrap checks the replies and parses them.
 */
#include "tests/tools/backend/BackendTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vomo::test {

tools::BackendServer::Options BackendTest::options() const {
    tools::BackendServer::Options options;
    options.dataDir = home_->path() + "/backend";
    options.manualClock = true;
    return options;
}

void BackendTest::SetUp() {
    home_ = std::make_unique<TempHome>();
    server_ = std::make_unique<tools::BackendServer>();
    auto error = server_->start(options());
    ASSERT_FALSE(error) << error->description;
    connect();
}

void BackendTest::TearDown() {
    // Client before server before home, so no connection outlives the server, and the folder goes
    // only after the server is gone.
    client_.reset();
    server_.reset();
    home_.reset();
}

void BackendTest::restart() {
    restart(options());
}

void BackendTest::restart(const tools::BackendServer::Options& with) {
    client_.reset();
    // The old server stops before the new one starts on the same data folder.
    server_->stop();
    server_ = std::make_unique<tools::BackendServer>();
    auto error = server_->start(with);
    ASSERT_FALSE(error) << error->description;
    connect();
}

void BackendTest::connect() {
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(10, 0);
}

std::unique_ptr<httplib::Client> BackendTest::clientFrom(const std::string& address) const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client->set_read_timeout(10, 0);
    // Binds each new socket to `address` with port 0 before it connects, so the server sees that
    // source address; a failed bind fails the test.
    client->set_socket_options([address](int sock) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = 0;
        inet_pton(AF_INET, address.c_str(), &local.sin_addr);
        EXPECT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0) << address;
    });
    return client;
}

std::string BackendTest::appEscape(const std::string& text) {
    // ASCII letters, digits and these characters stay; every other byte, each byte of UTF-8 text
    // included, becomes %XX in upper-case hex: a space gives %20.
    static const std::string keep = "-._~!$&'()*+,/:;=?@";
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // u < 128 keeps isalnum from passing letters that a locale places above ASCII.
        if (std::isalnum(u) && u < 128) {
            out.push_back(c);
        } else if (keep.find(c) != std::string::npos) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        }
    }
    return out;
}

std::string BackendTest::page(const std::string& path, const nlohmann::json& data) {
    std::string address = path + ".ihtml?callback=0";
    if (!data.is_null())
        address += appEscape("&data=" + data.dump());
    return address;
}

httplib::Result BackendTest::get(const std::string& pathAndQuery, const httplib::Headers& extra) {
    httplib::Headers headers = extra;
    headers.emplace("User-Agent", kAppUserAgent);
    if (!cookie_.empty())
        headers.emplace("Cookie", cookie_);
    return client_->Get(("/" + pathAndQuery).c_str(), headers);
}

httplib::Result BackendTest::post(const std::string& pathAndQuery, const httplib::Params& form) {
    httplib::Headers headers{{"User-Agent", kAppUserAgent}};
    if (!cookie_.empty())
        headers.emplace("Cookie", cookie_);
    return client_->Post(("/" + pathAndQuery).c_str(), headers, form);
}

nlohmann::json BackendTest::unwrap(const httplib::Result& result) {
    if (!result) {
        ADD_FAILURE() << "no reply";
        return nullptr;
    }
    EXPECT_EQ(result->status, 200);
    const auto& body = result->body;
    // Every page address asks for callback=0, so a reply must have the form 0(...); the shortest
    // one that passes is 0().
    if (body.size() < 3 || body.compare(0, 2, "0(") != 0 || body.back() != ')') {
        ADD_FAILURE() << "not JSONP: " << body;
        return nullptr;
    }
    // Strips "0(" and the closing ")" before parsing; this parse does not throw, and bad JSON
    // gives a discarded value.
    auto value = nlohmann::json::parse(body.substr(2, body.size() - 3), nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << body;
    return value;
}

nlohmann::json BackendTest::getJsonp(const std::string& pathAndQuery) {
    return unwrap(get(pathAndQuery));
}

nlohmann::json BackendTest::postJsonp(const std::string& pathAndQuery, const httplib::Params& form) {
    return unwrap(post(pathAndQuery, form));
}

void BackendTest::login(const std::string& mobile, const std::string& password) {
    auto result = client_->Post("/mobi/sso-login.do?appId=APP",
                                httplib::Params{{"mobile", mobile}, {"password", password}});
    ASSERT_TRUE(result);
    // A login that works answers with a 302 redirect; only the name=value part before the first
    // ';' of Set-Cookie is kept.
    ASSERT_EQ(result->status, 302) << result->body;
    const auto setCookie = result->get_header_value("Set-Cookie");
    const auto end = setCookie.find(';');
    cookie_ = setCookie.substr(0, end);
    ASSERT_EQ(cookie_.rfind("VOMOSESSION=", 0), 0u) << setCookie;
}

}  // namespace vomo::test
