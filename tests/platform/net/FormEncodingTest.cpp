/*
 * Checks the form encoder. escapeUnreserved percent-encodes every byte other than letters, digits
 * and - . _ ~ with upper-case hex, and encode joins key=value pairs with '&' after sorting them by
 * key. The expected strings are the exact bytes a form body carries.
 */
#include "platform/net/FormEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::net {
namespace {

TEST(FormEncodingTest, EscapesAllButUnreservedCharactersWithUpperCaseHex) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A space becomes %20 rather than '+', and '%' itself is escaped. Multibyte UTF-8 is escaped
    // byte by byte, and an embedded NUL is escaped too; that string is built with an explicit
    // length so the NUL survives.
    const std::vector<Case> cases = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"&=?/:#%", "%26%3D%3F%2F%3A%23%25"},
        {"{\"k\":1.5}", "%7B%22k%22%3A1.5%7D"},
        {"上", "%E4%B8%8A"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormEncoding::escapeUnreserved(c.in), c.out) << c.in;
    }
}

TEST(FormEncodingTest, JoinsFieldsInAscendingKeyOrder) {
    // Keys sort by byte value, so the upper-case key comes before lower-case ones and "a key"
    // comes before "callback". An empty value still yields "key=".
    EXPECT_EQ(FormEncoding::encode({{"outletId", "7"}, {"callback", "0"}, {"Zeta", "z"}, {"a key", ""}}),
              "Zeta=z&a%20key=&callback=0&outletId=7");
    // Equal keys keep the order they were given in, so k=2 stays before k=1.
    EXPECT_EQ(FormEncoding::encode({{"k", "2"}, {"a", "1"}, {"k", "1"}}), "a=1&k=2&k=1");
    EXPECT_EQ(FormEncoding::encode({}), "");
}

}  // namespace
}  // namespace platform::net
