#include <chrono>
#include <string>

#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/RawConnection.h"
#include "tools/backend/FormLimits.h"

namespace vomo::test {
namespace {

using namespace std::chrono_literals;
using RequestBodiesTest = BackendTest;

TEST_F(RequestBodiesTest, AreRefusedFromTheirHeadBeforeTheyAreSent) {
    const std::string feedback = "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // 102 KB of gzip hold 100 MB of text.
    const std::string bomb = "Content-Length: 104858\r\n";
    struct Case {
        const char* method;
        std::string target;
        std::string headers;
        int status;
    };
    const Case cases[] = {
        {"POST", feedback, form + "Content-Encoding: gzip\r\n" + bomb, 415},
        {"POST", feedback, form + "Content-Encoding: br\r\n" + bomb + "Expect: 100-continue\r\n", 415},
        {"POST", feedback, form + "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n", 415},
        {"GET", "/appSuccess", "Content-Encoding: gzip\r\n" + bomb, 415},
        {"PUT", feedback, form + "Content-Encoding: gzip\r\n" + bomb, 405},
        {"PATCH", feedback, form + "Content-Length: 104857600\r\n", 405},
        {"DELETE", "/appSuccess", "Content-Encoding: gzip\r\n" + bomb, 405},
        {"OPTIONS", "/appSuccess", "", 405},
        {"POST", feedback, form + "Content-Length: 1048577\r\n", 413},
        {"POST", feedback, form + "Content-Length: 104857600\r\nExpect: 100-continue\r\n", 413},
        {"POST", "/appSuccess",
         "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 2000000\r\n", 413},
    };
    for (const auto& c : cases) {
        const auto what = std::string(c.method) + " " + c.headers;
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected()) << what;
        ASSERT_TRUE(connection.send(std::string(c.method) + " " + c.target +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.headers + "\r\n"))
            << what;
        // The answer comes without the body, and is the first: no "100 Continue" asks for it.
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), c.status) << what << reply;
        if (c.status == 405) {
            EXPECT_NE(reply.find("\r\nAllow: GET, HEAD, POST\r\n"), std::string::npos) << what << reply;
        }
        // The connection is not kept waiting for a body nobody reads.
        EXPECT_TRUE(connection.closedWithin(3s)) << what;
    }

    // A plain form, as the app sends it, is read.
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.connected());
    const std::string body = "userId=&feedbackContent=%E5%BE%88%E5%A5%BD&deviceType=iOS&deviceVersion=2.3";
    ASSERT_TRUE(connection.send("POST " + feedback + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + form +
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    const auto reply = connection.reply(3s);
    EXPECT_EQ(statusOf(reply), 200) << reply;
    EXPECT_NE(reply.find("\"result\":true"), std::string::npos) << reply;
}

TEST_F(RequestBodiesTest, ABodyWithoutALengthIsCutOffOnceItsBytesPassTheLimit) {
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(connection.send(
        "POST /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // Chunks of 64 KB up to 4 MB, as long as the server takes them.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
    std::size_t sent = 0;
    while (sent < 4 * 1024 * 1024 && !connection.closedWithin(0ms) && connection.send(chunk))
        sent += 0x10000;
    EXPECT_TRUE(connection.closedWithin(3s)) << "the server took " << sent << " bytes";
    auto after = client_->Get("/appSuccess");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace vomo::test
