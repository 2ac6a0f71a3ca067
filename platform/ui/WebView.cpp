/*
 * Loads pages for a headless web view and reports each load to its delegate. A load starts in
 * begin, which asks the delegate and records the load; send then issues one hop at a time, and
 * received either feeds a redirect back into begin or ends in showPage, which records history and
 * parses the page, or in endWithFailure. Each start and end of a load bumps generation_, and every
 * reply, callback and posted task carries that generation or a weak reference to alive_. A reply
 * for a replaced load or a destroyed view is therefore dropped.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SteadyClock.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/UrlError.h"
#include "platform/net/UrlSyntax.h"

namespace platform::ui {
namespace {

/// A browser names a page that is a picture by the picture's file name: the last segment of its path.
std::string pictureTitle(const std::string& url) {
    const std::string path = net::UrlSyntax::path(url);
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the title; for
    // "/img/a.png" the title is "a.png".
    return path.substr(path.rfind('/') + 1);
}

/// `ref` made absolute against `base` (scheme-relative, host-relative, path-relative and query-only refs).
std::string resolveAgainst(const std::string& base, const std::string& ref) {
    if (ref.find("://") != std::string::npos || base.empty()) {
        return ref;
    }
    if (ref.rfind("tel:", 0) == 0 || ref.rfind("mailto:", 0) == 0 || ref.rfind("javascript:", 0) == 0) {
        return ref;
    }
    const auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) {
        return ref;
    }
    const std::string scheme = base.substr(0, schemeEnd);
    const auto authorityEnd = base.find_first_of("/?#", schemeEnd + 3);
    const std::string origin = base.substr(0, authorityEnd);
    if (ref.rfind("//", 0) == 0) {
        return scheme + ":" + ref;
    }
    if (ref.empty()) {
        return base;
    }
    if (ref[0] == '/') {
        return origin + ref;
    }
    std::string path = authorityEnd == std::string::npos ? "/" : base.substr(authorityEnd);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty()) {
        path = "/";
    }
    if (ref[0] == '?') {
        return origin + path + ref;
    }
    if (ref[0] == '#') {
        return base.substr(0, base.find('#')) + ref;
    }
    std::string dir = path.substr(0, path.rfind('/') + 1);
    // Drop "./" and climb "../" segments.
    std::string rest = ref;
    while (true) {
        if (rest.rfind("./", 0) == 0) {
            rest = rest.substr(2);
        } else if (rest.rfind("../", 0) == 0) {
            rest = rest.substr(3);
            if (dir.size() > 1) {
                dir = dir.substr(0, dir.rfind('/', dir.size() - 2) + 1);
            }
        } else {
            break;
        }
    }
    return origin + dir + rest;
}

foundation::Error cancelledError() {
    return net::makeUrlError(net::kUrlErrorCancelled);
}

}  // namespace

std::shared_ptr<WebView> WebView::create(const Rect& frame) {
    return std::make_shared<WebView>(frame);
}

WebView::WebView(const Rect& frame) : View(frame), client_(std::make_unique<net::HttpClient>()) {}

WebView::~WebView() = default;

void WebView::loadRequest(net::HttpRequest request) {
    foundation::MainLoop::main().post(
        [weak = std::weak_ptr<bool>(alive_), this, request = std::move(request)] {
            if (weak.lock()) {
                begin(request, WebViewNavigationType::Other, false);
            }
        });
}

void WebView::loadHTMLString(std::string html, std::string baseUrl) {
    foundation::MainLoop::main().post(
        [weak = std::weak_ptr<bool>(alive_), this, html = std::move(html), baseUrl = std::move(baseUrl)] {
            if (!weak.lock()) {
                return;
            }
            auto keep = sharedView();
            interruptCurrent();
            loads_.push_back(Load{true, baseUrl, html, false, 0, 0});
            net::HttpRequest request;
            request.url = baseUrl;
            // loading_ is set so that requestUrl and resolve give baseUrl while
            // webViewDidStartLoad runs, and so that showPage builds the history entry from it.
            loading_ = request;
            loadingType_ = WebViewNavigationType::Other;
            const auto generation = ++generation_;
            if (delegate_ != nullptr) {
                delegate_->webViewDidStartLoad(*this);
            }
            // If the delegate started another load, stopped this one or let the view go during
            // webViewDidStartLoad, the HTML is not shown.
            if (generation == generation_ && weak.lock()) {
                showPage(baseUrl, html, true);
            }
        });
}

void WebView::stopLoading() {
    if (!loading_) {
        return;
    }
    // Bumping the generation makes received drop a reply already on its way; the delegate is not
    // told of the stop.
    client_->cancel();
    loading_.reset();
    ++generation_;
}

void WebView::reload() {
    if (history_.empty()) {
        return;
    }
    // The shown entry is popped because the new load pushes its own entry (type Reload, or Other
    // for HTML), so history does not grow by one on each reload.
    const Entry entry = history_.back();
    history_.pop_back();
    if (entry.isHtml) {
        loadHTMLString(entry.html, entry.request.url);
    } else {
        begin(entry.request, WebViewNavigationType::Reload, false);
    }
}

void WebView::goBack() {
    if (!canGoBack()) {
        return;
    }
    // Pops the current page, leaving the target at the back. A network target loads with type
    // BackForward, so showPage overwrites it in place. An HTML target is popped as well, because
    // loadHTMLString pushes a new entry.
    history_.pop_back();
    const Entry entry = history_.back();
    if (entry.isHtml) {
        history_.pop_back();
        loadHTMLString(entry.html, entry.request.url);
    } else {
        begin(entry.request, WebViewNavigationType::BackForward, false);
    }
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    std::string trimmed = script;
    while (!trimmed.empty() && (trimmed.back() == ';' || trimmed.back() == ' ')) {
        trimmed.pop_back();
    }
    return trimmed == "document.title" ? page_.title : std::string();
}

std::string WebView::currentUrl() const {
    return history_.empty() ? std::string() : history_.back().request.url;
}

std::string WebView::resolve(const std::string& href) const {
    // While a load is under way, hrefs resolve against its address rather than the shown page's.
    return resolveAgainst(loading_ ? loading_->url : currentUrl(), href);
}

void WebView::navigate(const std::string& url, WebViewNavigationType type) {
    net::HttpRequest request;
    request.url = resolve(url);
    begin(std::move(request), type, false);
}

bool WebView::submitForm(std::size_t index, const std::vector<std::pair<std::string, std::string>>& values) {
    if (index >= page_.forms.size()) {
        return false;
    }
    const HtmlPage::Form form = page_.forms[index];
    auto given = [&](const std::string& name) -> const std::string* {
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        return it == values.end() ? nullptr : &it->second;
    };
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& field : page_.fields) {
        if (field.form != static_cast<long>(index) || field.name.empty() || field.tag == "button") {
            continue;
        }
        const std::string& type = field.type;
        if (type == "submit" || type == "button" || type == "reset" || type == "image" || type == "file") {
            continue;
        }
        const std::string* value = given(field.name);
        if ((type == "checkbox" || type == "radio") && value == nullptr) {
            continue;
        }
        sent.emplace_back(field.name, value != nullptr ? *value : field.value);
    }
    net::HttpRequest request;
    request.url = resolve(form.action);
    if (form.method == "POST") {
        request.method = "POST";
        request.form = std::move(sent);
    } else {
        request.url = request.url.substr(0, request.url.find_first_of("?#")) + "?" +
                      net::FormEncoding::encode(std::move(sent));
    }
    begin(std::move(request), WebViewNavigationType::FormSubmitted, false);
    return true;
}

void WebView::finish(std::optional<std::string> title) {
    auto keep = sharedView();
    // With a load under way, its pending reply is cancelled and the page is shown with empty text;
    // a given title then replaces the parsed one.
    if (loading_) {
        client_->cancel();
        showPage(loading_->url, std::string(), false, std::move(title));
        return;
    }
    if (title) {
        page_.title = *title;
    }
    if (delegate_ != nullptr) {
        delegate_->webViewDidFinishLoad(*this);
    }
}

void WebView::fail(long code, const std::string& description) {
    auto keep = sharedView();
    const char* domain = code == kWebKitErrorFrameLoadInterrupted ? kWebKitErrorDomain : net::kUrlErrorDomain;
    // endWithFailure clears the load either way, and the delegate hears of a failure even when no
    // load was under way.
    if (loading_) {
        client_->cancel();
    }
    endWithFailure(foundation::Error{domain, code, description});
}

std::string WebView::describe() const {
    std::string line = className();
    if (!currentUrl().empty()) {
        line += " " + currentUrl();
    }
    if (!page_.title.empty()) {
        line += " \"" + page_.title + "\"";
    }
    if (isLoading()) {
        line += " (loading)";
    }
    return line;
}

void WebView::begin(net::HttpRequest request, WebViewNavigationType type, bool redirect) {
    // keep holds the view through the delegate calls, and alive tells afterwards whether one of
    // those calls destroyed it.
    auto keep = sharedView();
    std::weak_ptr<bool> alive = alive_;
    // A redirect hop continues the same navigation, so it must not end the load under way with a
    // cancellation.
    if (!redirect) {
        interruptCurrent();
    }
    const bool allowed = delegate_ == nullptr || delegate_->shouldStartLoadWithRequest(*this, request, type);
    if (!alive.lock()) {
        return;
    }
    if (!allowed) {
        // A refused redirect ends its load here. A refused first hop has no load left, because
        // interruptCurrent already ended it.
        if (redirect) {
            loading_.reset();
            ++generation_;
        }
        foundation::MainLoop::main().post([alive, this] {
            if (alive.lock() && delegate_ != nullptr) {
                auto keepAlive = sharedView();
                delegate_->didFailLoadWithError(
                    *this, foundation::Error{kWebKitErrorDomain, kWebKitErrorFrameLoadInterrupted,
                                             "Frame load interrupted"});
            }
        });
        return;
    }
    loading_ = request;
    const auto generation = ++generation_;
    if (!redirect) {
        // Only the first hop starts the deadline clock, resets the redirect count, records a Load
        // and reports a start; later hops keep the navigation's type.
        navigationStarted_ = foundation::SteadyClock().now();
        redirects_ = 0;
        loads_.push_back(Load{false, request.url, std::string(), request.ignoreLocalCache,
                              request.timeoutSeconds, request.deadlineSeconds});
        loadingType_ = type;
        if (delegate_ != nullptr) {
            delegate_->webViewDidStartLoad(*this);
        }
        if (!alive.lock() || generation != generation_) {
            return;  // the delegate stopped or replaced the load, or let the view go
        }
    }
    if (network_) {
        send(request);
    }
}

void WebView::send(const net::HttpRequest& request) {
    net::HttpRequest hop = request;
    // Redirects are turned off so that each 3xx reply reaches received, which counts it and asks
    // the delegate about the next hop.
    hop.followRedirects = false;
    if (hop.maxBodyBytes == 0) {
        hop.maxBodyBytes = kMaxPageBytes;
    }
    // The deadline holds for the whole navigation: each hop gets what is left of it.
    const double deadline =
        request.deadlineSeconds > 0 ? request.deadlineSeconds : net::HttpClient::defaultDeadline();
    // Example: a 30-second deadline with 12 seconds gone since the first hop leaves this hop 18
    // seconds.
    hop.deadlineSeconds = deadline - (foundation::SteadyClock().now() - navigationStarted_);
    if (hop.deadlineSeconds <= 0) {
        endWithFailure(net::makeUrlError(net::kUrlErrorTimedOut));
        return;
    }
    // The callback carries this hop's generation, so received drops the reply once another load or
    // hop has begun.
    client_->send(std::move(hop),
                  [weak = std::weak_ptr<bool>(alive_), this, generation = generation_](
                      const net::HttpResponse& response, const std::optional<foundation::Error>& error) {
                      if (weak.lock()) {
                          received(generation, response, error);
                      }
                  });
}

void WebView::received(std::uint64_t generation, const net::HttpResponse& response,
                       const std::optional<foundation::Error>& error) {
    // A reply from an older generation, or one arriving when no load is under way, is dropped.
    if (generation != generation_ || !loading_) {
        return;
    }
    if (response.statusCode >= 300 && response.statusCode < 400) {
        const std::string location = response.header("Location");
        if (!location.empty()) {
            // A page that redirects to itself, or a ring of pages, would otherwise be followed for ever.
            if (++redirects_ > kMaxRedirects) {
                endWithFailure(net::makeUrlError(net::kUrlErrorHTTPTooManyRedirects));
                return;
            }
            net::HttpRequest next = *loading_;
            next.url = resolveAgainst(response.url.empty() ? loading_->url : response.url, location);
            // Only 307 and 308 keep the method and form body; any other 3xx turns into a GET
            // without a body.
            if (response.statusCode != 307 && response.statusCode != 308) {
                next.method = "GET";
                next.form.clear();
            }
            begin(std::move(next), loadingType_, true);
            return;
        }
    }
    // Only a failure with no HTTP status ends the load. A reply that carries both an error and a
    // status is still shown, as is a 3xx without a Location header.
    if (error && response.statusCode == 0) {
        endWithFailure(*error);
        return;
    }
    const std::string url = response.url.empty() ? loading_->url : response.url;
    std::string type = response.header("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.rfind("image/", 0) == 0) {
        showPage(url, std::string(), false, pictureTitle(url), Image::imageWithData(response.body));
        return;
    }
    // An HTTP error page is still a page: it is shown and finishes like any other.
    showPage(url, response.text.value_or(response.body), false);
}

void WebView::showPage(const std::string& url, std::string text, bool isHtml,
                       std::optional<std::string> title, std::shared_ptr<const Image> picture) {
    auto keep = sharedView();
    Entry entry;
    entry.request = loading_.value_or(net::HttpRequest{});
    entry.request.url = url;
    entry.isHtml = isHtml;
    entry.html = isHtml ? text : std::string();
    // Only a back navigation overwrites the last entry, which goBack left as its target; every
    // other load appends.
    if (loadingType_ == WebViewNavigationType::BackForward && !history_.empty()) {
        history_.back() = std::move(entry);
    } else {
        history_.push_back(std::move(entry));
    }
    // Clearing the load and bumping the generation before the delegate call lets
    // webViewDidFinishLoad start a new load, and any late reply is dropped.
    loading_.reset();
    ++generation_;
    page_ = HtmlPage::parse(text);
    if (title) {
        page_.title = std::move(*title);
    }
    pageText_ = std::move(text);
    pagePicture_ = std::move(picture);
    if (delegate_ != nullptr) {
        delegate_->webViewDidFinishLoad(*this);
    }
}

void WebView::endWithFailure(const foundation::Error& error) {
    auto keep = sharedView();
    // The load is cleared before the delegate hears of the failure, so isLoading is false there
    // and the delegate may start a new load.
    loading_.reset();
    ++generation_;
    if (delegate_ != nullptr) {
        delegate_->didFailLoadWithError(*this, error);
    }
}

void WebView::interruptCurrent() {
    if (!loading_) {
        return;
    }
    client_->cancel();
    endWithFailure(cancelledError());
}

}  // namespace platform::ui
