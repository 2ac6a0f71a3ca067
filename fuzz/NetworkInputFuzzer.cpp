// Feeds arbitrary bytes to the readers of what the network and the disk hand the networking layer:
// Set-Cookie values, Cookie headers, cookie archives, reply bodies and their Content-Type, image bytes and
// addresses. Nothing may crash, leak or hang; an archive written back must read again unchanged, and text
// that decodes must be UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/TextDecoding.h"
#include "platform/net/UrlSyntax.h"
#include "platform/net/WebImage.h"

namespace pn = platform::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the "context" (an address or a Content-Type), the rest the payload.
    const std::size_t newline = input.find('\n');
    const std::string head = input.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    (void)pn::UrlSyntax::checkForSending(head);
    (void)pn::UrlSyntax::host(head);
    (void)pn::UrlSyntax::path(head);

    pn::CookieStore store;
    store.setCookieAcceptPolicy(pn::CookieAcceptPolicy::Always);
    const std::string url = pn::UrlSyntax::checkForSending(head) ? "http://shop.example.com/a/b" : head;
    store.setCookiesFromResponse(url, {body, input});
    (void)store.cookieHeaderForUrl(url);
    (void)pn::CookieStore::mergeCookieHeaders(head, body);

    if (auto cookies = pn::CookieArchive::unarchive(input)) {
        auto again = pn::CookieArchive::unarchive(pn::CookieArchive::archive(*cookies));
        if (!again || *again != *cookies) {
            std::abort();
        }
    }
    auto stored = pn::CookieArchive::unarchive(pn::CookieArchive::archive(store.cookies()));
    if (!stored) {
        std::abort();
    }

    (void)pn::TextDecoding::mimeType(head);
    if (auto text = pn::TextDecoding::decode(body, head)) {
        if (!pn::TextDecoding::isValidUtf8(*text)) {
            std::abort();
        }
    }
    if (auto image = pn::WebImage::decode(input)) {
        if (image->width < 0 || image->height < 0 || image->data != input) {
            std::abort();
        }
    }
    (void)pn::FormEncoding::encode({{head, body}});
    return 0;
}
