#include <chrono>
#include <string>

#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/RawConnection.h"
#include "tools/backend/FormLimits.h"

namespace vomo::test {
namespace {

using namespace std::chrono_literals;
using RequestBodiesTest = BackendTest;

TEST_F(RequestBodiesTest, AreRefusedFromTheirHeadWhenTheirClientAsksFirstOrTheyAreTooLongToRead) {
    const std::string feedback = "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string asks = "Expect: 100-continue\r\n";
    struct Case {
        const char* method;
        std::string target;
        std::string headers;
        int status;
    };
    const Case cases[] = {
        {"POST", feedback, form + "Content-Encoding: br\r\nContent-Length: 104858\r\n" + asks, 415},
        {"PATCH", feedback, form + "Content-Length: 104857600\r\n", 405},
        {"OPTIONS", "/appSuccess", "", 405},
        {"POST", feedback, form + "Content-Length: 1048577\r\n", 413},
        {"POST", feedback, form + "Content-Length: 104857600\r\n" + asks, 413},
        // Longer than the longest form taken, though within the largest body.
        {"POST", feedback, form + "Content-Length: 500000\r\n" + asks, 413},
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

    // A plain form, as the app sends it, is read, whatever the case of its type's letters; one too long is
    // refused from its head in any case of them.
    const std::string body = "userId=&feedbackContent=%E5%BE%88%E5%A5%BD&deviceType=iOS&deviceVersion=2.3";
    for (const char* type :
         {"application/x-www-form-urlencoded", "Application/X-WWW-Form-Urlencoded; charset=UTF-8"}) {
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(
            connection.send("POST " + feedback + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), 200) << type << "\n" << reply;
        EXPECT_NE(reply.find("\"result\":true"), std::string::npos) << type << "\n" << reply;
        ASSERT_TRUE(connection.send("POST " + feedback + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " +
                                    type + "\r\nContent-Length: 500000\r\n" + asks + "\r\n"));
        EXPECT_EQ(statusOf(connection.reply(3s)), 413) << type;
    }
}

TEST_F(RequestBodiesTest, AClientThatSendsItsWholeBodyBeforeItReadsReadsItsRefusal) {
    // Most scripts write a request whole before they read: a refusal sent from the head, its connection
    // closed at once, reached them as a reset in the middle of their body, not as the refusal.
    const std::string feedback = "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const auto sized = [](std::size_t bytes) { return "Content-Length: " + std::to_string(bytes) + "\r\n"; };
    struct Case {
        const char* what;
        const char* method;
        std::string headers;
        std::size_t bodyBytes;
        int status;
        /// Its connection goes on: the body was read, and the next request is read from its start.
        bool kept;
    };
    const Case cases[] = {
        {"a form past the largest form", "POST", form + sized(600000), 600000, 413, true},
        {"a form of the largest body", "POST", form + sized(1048576), 1048576, 413, true},
        {"a body past the largest", "POST", form + sized(2000000), 2000000, 413, false},
        {"a body in gzip", "POST", form + "Content-Encoding: gzip\r\n" + sized(300000), 300000, 415, true},
        {"another method", "PUT", form + sized(300000), 300000, 405, true},
        {"a transfer coding not taken", "POST", form + "Transfer-Encoding: gzip\r\n", 300000, 400, false},
    };
    for (const auto& c : cases) {
        // A reset depends on where the client's bytes are when the server closes: tried a few times.
        for (int attempt = 0; attempt < 4; ++attempt) {
            SCOPED_TRACE(std::string(c.what) + ", attempt " + std::to_string(attempt));
            RawConnection connection(server_->port());
            ASSERT_TRUE(connection.connected());
            const auto request = std::string(c.method) + " " + feedback + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                 c.headers + "\r\n" + std::string(c.bodyBytes, 'a');
            connection.send(request);
            const auto reply = connection.reply(5s);
            ASSERT_EQ(statusOf(reply), c.status) << reply;
            if (c.kept) {
                ASSERT_TRUE(connection.send("GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
                EXPECT_EQ(statusOf(connection.reply(3s)), 200) << "the next request is answered";
            } else {
                EXPECT_TRUE(connection.closedWithin(5s));
            }
        }
    }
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

TEST_F(RequestBodiesTest, WhereABodyEndsIsNeverInDoubt) {
    // What a proxy in front would take for the body must be what the back end takes for it: a request whose
    // lengths disagree is refused, and one with both a length and chunks ends its connection, so nothing
    // after it can pass for a request of its own.
    const std::string smuggled = "GET /appSuccess?smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // One of a hundred bytes or more: its length has three digits.
    const std::string smuggledLonger =
        "GET /appSuccess?smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(60, 'x') + "\r\n\r\n";
    const std::string chunks = "5\r\na=1&b\r\n0\r\n\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const auto lengthOf = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n";
    };
    struct Case {
        const char* what;
        std::string headers;
        std::string body;
        int status;
        bool kept;  // the connection goes on after the reply
        const char* version = "HTTP/1.1";
    };
    const Case cases[] = {
        {"a length and chunks",
         form + "Content-Length: " + std::to_string(chunks.size() + smuggled.size()) +
             "\r\nTransfer-Encoding: chunked\r\n",
         chunks + smuggled, 200, false},
        {"chunks and then a length",
         form + "Transfer-Encoding: chunked\r\nContent-Length: " +
             std::to_string(chunks.size() + smuggled.size()) + "\r\n",
         chunks + smuggled, 200, false},
        {"two lengths",
         form + "Content-Length: 0\r\nContent-Length: " + std::to_string(smuggled.size()) + "\r\n", smuggled,
         400, false},
        {"two lengths in one line", form + "Content-Length: 0, " + std::to_string(smuggled.size()) + "\r\n",
         smuggled, 400, false},
        {"one length said twice", form + "Content-Length: 5\r\nContent-Length: 5\r\n", "a=1&b", 200, true},
        {"chunks alone", form + "Transfer-Encoding: chunked\r\n", chunks, 200, true},
        {"chunks in upper case", form + "Transfer-Encoding: Chunked\r\n", chunks, 200, true},
        // A transfer coding other than chunks alone: where the body ends cannot be told, or is not taken.
        {"chunks and then identity on a line of its own",
         form + "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n", chunks + smuggled, 400,
         false},
        {"gzip", form + "Transfer-Encoding: gzip\r\n", chunks + smuggled, 400, false},
        {"chunks and then gzip", form + "Transfer-Encoding: chunked, gzip\r\n", chunks + smuggled, 400,
         false},
        {"gzip and then chunks", form + "Transfer-Encoding: gzip, chunked\r\n", chunks + smuggled, 501,
         false},
        {"chunks twice", form + "Transfer-Encoding: chunked, chunked\r\n", chunks + smuggled, 400, false},
        {"an empty coding beside a length", form + "Transfer-Encoding: \r\n" + lengthOf(smuggled), smuggled,
         400, false},
        // Header lines another server may read otherwise than the event loop does.
        {"a space before a length's colon",
         form + "Content-Length : " + std::to_string(smuggled.size()) + "\r\n", smuggled, 400, false},
        {"a space before a coding's colon", form + "Transfer-Encoding : chunked\r\n", chunks + smuggled, 400,
         false},
        {"a length folded onto the line before", form + "X-Note: a\r\n " + lengthOf(smuggled), smuggled, 400,
         false},
        {"a length's value folded", form + "Content-Length:\r\n " + std::to_string(smuggled.size()) + "\r\n",
         smuggled, 400, false},
        {"a three-digit length's value folded",
         form + "Content-Length:\r\n " + std::to_string(smuggledLonger.size()) + "\r\n", smuggledLonger, 400,
         false},
        {"a coding folded onto the line before", form + "X-Note: a\r\n\tTransfer-Encoding: chunked\r\n",
         chunks + smuggled, 400, false},
        {"a folded first line", " " + lengthOf(smuggled) + form, smuggled, 400, false},
        // A CR alone inside a line: the event loop keeps it in the value, and the framing header after it
        // is no header of its own.
        {"a CR inside the line before a length", form + "X-A: 1\r" + lengthOf(smuggled), smuggled, 400,
         false},
        {"a CR inside the line before a coding", form + "X-A: 1\rTransfer-Encoding: chunked\r\n",
         chunks + smuggled, 400, false},
        // The event loop reads chunks only from "chunked" as it came, space after it and all.
        {"chunks followed by a space", form + "Transfer-Encoding: chunked \r\n", chunks + smuggled, 400,
         false},
        {"chunks followed by a tab", form + "Transfer-Encoding: chunked\t\r\n", chunks + smuggled, 400,
         false},
        // HTTP/1.0 has no transfer codings: a server in front may read the body to the connection's end.
        {"chunks on HTTP/1.0", form + "Connection: keep-alive\r\nTransfer-Encoding: chunked\r\n",
         chunks + smuggled, 200, false, "HTTP/1.0"},
    };
    for (const auto& c : cases) {
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected()) << c.what;
        ASSERT_TRUE(connection.send(std::string("POST /appSuccess ") + c.version + "\r\nHost: 127.0.0.1\r\n" +
                                    c.headers + "\r\n" + c.body))
            << c.what;
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), c.status) << c.what << "\n" << reply;
        if (c.kept) {
            ASSERT_TRUE(connection.send("GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << c.what;
            EXPECT_EQ(statusOf(connection.reply(3s)), 200) << c.what << ": the next request is answered";
        } else {
            // Nothing more: what followed the head is read as no request (the event loop's own refusal of a
            // length it cannot read sends its head twice).
            const auto rest = connection.reply(3s);
            EXPECT_EQ(rest.find(" 200 "), std::string::npos) << c.what << ": nothing more is answered\n"
                                                             << rest;
            EXPECT_TRUE(connection.closedWithin(3s)) << c.what;
        }
    }
}

TEST_F(RequestBodiesTest, ALineThatBeginsWithAColonIsRefusedAndTheHeadWithoutItRead) {
    // The event loop takes a line that begins with a colon, after the first header line, for the blank line
    // that ends the head: the lines after it would be read as a request of their own (or as the body), and
    // the framing header among them never seen. Each head is read whole without that line, its line ends and
    // spaces as they are, and refused with it; one with a folded line is refused with or without it.
    const std::string smuggled = "GET /appSuccess?smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string host = "Host: 127.0.0.1\r\n";
    const std::string length = "Content-Length: " + std::to_string(smuggled.size()) + "\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::string colonLine;
        std::string after;
        const char* blank = "\r\n";
        bool folded = false;
    };
    const Case cases[] = {
        {"after a header", host, ": x\r\n", length},
        {"a colon alone", host, ":\r\n", length},
        {"a colon and a space", host, ": \r\n", length},
        {"without a space", host, ":x\r\n", length},
        {"the first header line", "", ": x\r\n", host + length},
        {"after a value with spaces around it", "Host:  127.0.0.1 \t\r\n", ": x\r\n", length},
        {"after an empty value", host + "X-Note:\r\n", ":\r\n", length},
        {"after a folded line", host + "X-Note: a\r\n b\r\n", ": x\r\n", length, "\r\n", true},
        {"ending a head after its framing and a folded line", host + length + "X-Note: a\r\n\tb\r\n",
         ": x\r\n", "", "\r\n", true},
        {"after a bare LF", "Host: 127.0.0.1\n", ": x\r\n", length},
        {"ending in a bare LF", host, ": x\n", length, "\n"},
        {"after a folded line ending in a bare LF", host + "X-Note: a\r\n b\n", ": x\r\n", length, "\r\n",
         true},
        {"in a head of bare LFs", "Host: 127.0.0.1\nX-Note: a\n", ": x\n",
         length.substr(0, length.size() - 2) + "\n", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            RawConnection connection(server_->port());
            ASSERT_TRUE(connection.connected());
            ASSERT_TRUE(
                connection.send("POST /appSuccess HTTP/1.1\r\n" + c.before + c.after + c.blank + smuggled));
            const auto reply = connection.reply(3s);
            EXPECT_EQ(statusOf(reply), c.folded ? 400 : 200) << reply;
            if (c.folded) {
                EXPECT_TRUE(connection.closedWithin(3s));
            } else {
                // The body was read as the body: the next reply is the next request's, not the body's.
                ASSERT_TRUE(connection.send("OPTIONS /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
                EXPECT_EQ(statusOf(connection.reply(3s)), 405);
            }
        }
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.send("POST /appSuccess HTTP/1.1\r\n" + c.before + c.colonLine + c.after +
                                    c.blank + smuggled));
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), 400) << reply;
        const auto rest = connection.reply(3s);
        EXPECT_EQ(rest.find(" 200 "), std::string::npos) << "nothing more is answered\n" << rest;
        EXPECT_TRUE(connection.closedWithin(3s));
    }
}

TEST_F(RequestBodiesTest, AHeadWithANulACrInItsRequestLineOrAFoldedLineIsRefusedAndNothingAfterItRead) {
    // The event loop takes a line that begins with a NUL for the blank line that ends the head, ends a value
    // at a NUL, keeps a CR alone in the target, and joins a folded line to the name before it: another server
    // reads each of these heads otherwise, and what follows could pass for a request of its own to one of
    // them. Every one is refused, and the connection closed: the request after it is never read.
    const std::string cities = "/" + page("dezi/panoinfo/appGetUpshopCitys");
    const std::string picture = "GET /o2o_img/banner/home-1.png HTTP/1.1\r\nHost: y\r\n\r\n";
    const std::string get = "GET " + cities + " HTTP/1.1\r\n";
    const std::string nul(1, '\0');
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        {"a NUL line as the first header line", get + nul + "X: y\r\n"},
        {"a NUL alone as the first header line", get + nul + "\r\n"},
        {"a NUL line as the first line of a POST",
         "POST /appSuccess HTTP/1.1\r\n" + nul + "X: y\r\nContent-Length: 5\r\n\r\na=1&b"},
        // After "X-Ray: y" and a bare LF, what the NUL line leaves reads as " y" folded onto that name.
        {"a NUL line after a header", get + "Host: y\r\nX-Ray: y\n" + nul + " y\r\n"},
        {"a NUL in the middle of a value", get + "X-Note: a" + nul + "b\r\nHost: y\r\n\r\n"},
        {"a NUL at a value's end", get + "X-Note: a" + nul + "\r\nHost: y\r\n\r\n"},
        {"NULs after a folded line", get + "Host: y\r\nX-Note: a\r\n b\r\n" + std::string(6, '\0') + "\r\n"},
        {"a NUL at the request line's end", "GET " + cities + nul + " HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"a NUL after the method", "GET" + nul + "x " + cities + " HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"a CR in the request line", "POST /appSuccess\r HTTP/1.1\r\nHost: y\r\n\r\n"},
        // Not a method refused as one: a request line that other servers read otherwise.
        {"a NUL in the method", "PO" + nul + "ST /appSuccess HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"a CR before the method", "\rPOST /appSuccess HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"a CR after the method", "POST\r /appSuccess HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"a folded line", get + "Host: y\r\nX-Note: a\r\n b\r\n\r\n"},
        {"a folded line in a bare LF", get + "Host: y\nX-Note: a\n\tb\n\n"},
        {"a folded line in a head past the event loop's first buffer",
         get + "Host: y\r\nX-A: " + std::string(8000, 'a') +
             "\r\nX-Note: a\r\n b\r\nX-B: " + std::string(28000, 'b') + "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.send(c.head + picture));
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), 400) << reply;
        const auto rest = connection.reply(3s);
        EXPECT_EQ(statusOf(rest), 0) << "nothing more is answered\n" << rest;
        EXPECT_TRUE(connection.closedWithin(3s));
    }
}

TEST_F(RequestBodiesTest, ACrLfAfterABodyIsNoRequestToWaitFor) {
    // Some clients send a CR LF after a body, which the event loop skips as an empty line: the connection is
    // answered again and again, and kept only for the wait between requests once its client stops asking,
    // not for the head's deadline of a request that never comes.
    auto changed = options();
    changed.keepAliveSeconds = 1;
    changed.headDeadline = 60s;
    restart(changed);
    const std::string body = "content=fine&userId=0";
    const std::string post =
        "POST /mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0 HTTP/1.1\r\n"
        "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body + "\r\n";
    RawConnection connection(server_->port());
    ASSERT_TRUE(connection.connected());
    for (int asked = 1; asked <= 10; ++asked) {
        ASSERT_TRUE(connection.send(post)) << asked;
        ASSERT_EQ(statusOf(connection.reply(3s)), 200) << asked;
    }
    EXPECT_TRUE(connection.closedWithin(10s));
}

TEST_F(RequestBodiesTest, AHeadWhoseEveryByteIsOneOfItsLinesIsRead) {
    // What the event loop changes of a head in place (a target it decodes, spaces it skips, line ends and
    // colons it turns to NUL bytes, a buffer it grows) is no byte of the client's hidden in it: such heads
    // are answered, and the request after them too.
    const std::string picture = "GET /o2o_img/banner/home-1.png HTTP/1.1\r\nHost: y\r\n\r\n";
    struct Case {
        const char* what;
        std::string head;
    };
    const Case cases[] = {
        {"escapes in the target", "GET /app%53uccess?x=%00&y=%0D%0A HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"spaces after the method", "GET   /appSuccess HTTP/1.1\r\nHost: y\r\n\r\n"},
        {"no header line", "GET /appSuccess HTTP/1.1\r\n\r\n"},
        {"empty values and spaces around values",
         "GET /appSuccess HTTP/1.1\r\nX-A:\r\nX-B: \t \r\nHost:\t y \t\r\nX-C:\r\n\r\n"},
        {"bare LFs", "GET /appSuccess HTTP/1.1\nHost: y\nX-A:\n\n"},
        {"bare LFs and CR LFs", "GET /appSuccess HTTP/1.1\nHost: y\r\nX-A: 1\n\r\n"},
        {"a head past the event loop's first buffer",
         "GET /appSuccess HTTP/1.1\r\nX-Pad: " + std::string(40000, 'x') + "\r\nHost: y\r\n\r\n"},
        {"a form",
         "POST /appSuccess HTTP/1.1\r\nHost: y\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 5\r\n\r\na=1&b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.send(c.head + picture));
        const auto reply = connection.reply(3s);
        EXPECT_EQ(statusOf(reply), 200) << reply;
        const auto next = connection.reply(3s);
        EXPECT_EQ(statusOf(next), 200) << next;
        EXPECT_NE(next.find("image/png"), std::string::npos) << next;
    }
}

TEST_F(RequestBodiesTest, AHeadIsAnsweredAsItsGetWithoutTheBody) {
    const std::string targets[] = {
        "/" + page("dezi/panoinfo/appGetUpshopCitys"),
        "/mall/commodity/mobileSearchCommodity.ihtml?jsonpCallback=0&queryWord=%E6%A9%99",
        "/o2o_img/banner/home-1.png",
    };
    const auto lengthOf = [](const std::string& reply) {
        const auto at = reply.find("\r\nContent-Length: ");
        return at == std::string::npos ? std::string("none")
                                       : reply.substr(at + 18, reply.find("\r\n", at + 2) - at - 18);
    };
    for (const auto& target : targets) {
        RawConnection connection(server_->port());
        ASSERT_TRUE(connection.connected()) << target;
        ASSERT_TRUE(connection.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << target;
        const auto got = connection.reply(3s);
        ASSERT_EQ(statusOf(got), 200) << target;
        ASSERT_TRUE(connection.send("HEAD " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << target;
        const auto head = connection.reply(3s, true);
        EXPECT_EQ(statusOf(head), 200) << target << "\n" << head;
        EXPECT_EQ(lengthOf(head), lengthOf(got)) << target;
        // No body follows: the next reply on the connection is the next request's.
        ASSERT_TRUE(connection.send("GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << target;
        EXPECT_EQ(connection.reply(3s, true).rfind("HTTP/1.1 200", 0), 0u) << target;
    }
}

}  // namespace
}  // namespace vomo::test
