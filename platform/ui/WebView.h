#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/HtmlPage.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::ui {

/// A headless web view: it loads pages through its own HTTP client, so the shared cookie store's cookies
/// go with every request and cookies the pages set are kept. It follows redirects itself, asking the
/// delegate before each hop. Of a loaded page it keeps the text, the document title, the links and the
/// form fields; it runs no script ("document.title" is the one expression it answers).
///
/// A driver for tests and the terminal driver acts as the page would: `navigate` to an address (as a link
/// does), submit a form, `finish` the load under way, `fail` it, set the document title. With loading from
/// the network off, a load stays under way until the driver finishes or fails it.
///
/// The delegate is not owned and must be cleared (set to null) before it goes. Destroying the view
/// cancels its load and calls nothing; a newer load ends an older one with -999.
///
/// A navigation is bounded whatever the server does: past `kMaxRedirects` hops it fails with -1007, past
/// its deadline (the request's `deadlineSeconds`, else the HTTP client's default), counted from the
/// first hop, with -1001, and a page larger than `kMaxPageBytes` fails with -1103.
class WebView : public View {
  public:
    /// Redirects followed in one navigation: the 20 of Chrome and Firefox.
    static constexpr int kMaxRedirects = 20;
    /// The largest page taken: 16 MiB, twice the HTTP client's limit for the back end's replies. The
    /// sign-on and information pages are a few kilobytes of HTML; pages linked from banners rarely pass
    /// one megabyte.
    static constexpr std::size_t kMaxPageBytes = std::size_t{16} << 20;

    /// One load the view was asked for, in order: a request or an HTML text.
    struct Load {
        bool isHtml = false;
        std::string url;  // the request's address, or the HTML's base address
        std::string html;
        bool ignoreLocalCache = false;
        double timeoutSeconds = 0;
        double deadlineSeconds = 0;
    };

    static std::shared_ptr<WebView> create(const Rect& frame = {});
    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* delegate() const { return delegate_; }

    /// Starts loading on a later turn of the main loop (navigation type "other").
    void loadRequest(net::HttpRequest request);
    /// Shows `html` as if loaded from `baseUrl`, on a later turn; the delegate is not asked.
    void loadHTMLString(std::string html, std::string baseUrl);
    void stopLoading();
    void reload();
    bool canGoBack() const { return history_.size() > 1; }
    void goBack();
    bool isLoading() const { return loading_.has_value(); }

    /// "document.title" gives the page's title; any other script gives "".
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;
    /// The address of the page shown (empty before the first).
    std::string currentUrl() const;
    /// The address of the load under way, else of the page shown: what the page's request is while it
    /// starts loading.
    std::string requestUrl() const { return loading_ ? loading_->url : currentUrl(); }
    const std::string& pageText() const { return pageText_; }
    /// A page that is a picture (a reply of type "image/…") is shown as that picture, as a browser does,
    /// not as its bytes read as text; null for any other page.
    const std::shared_ptr<const Image>& pagePicture() const { return pagePicture_; }
    /// The page's shown text, block by block.
    const std::vector<std::string>& textLines() const { return page_.lines; }
    const std::vector<HtmlPage::Link>& links() const { return page_.links; }
    const std::vector<HtmlPage::Field>& formFields() const { return page_.fields; }
    const std::vector<HtmlPage::Form>& forms() const { return page_.forms; }
    const std::vector<Load>& loads() const { return loads_; }
    /// `href` made absolute against the page shown.
    std::string resolve(const std::string& href) const;

    bool opaque = true;
    bool scalesPageToFit = false;
    /// Room kept around the page within the view, as its scroll view's insets: the bars' over a web view
    /// that fills its screen (`ViewController::adjustScrollViewInsets`), so the page starts below them.
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }

    // Driver.
    /// The page goes to `url` (resolved against the page shown): asks the delegate, then loads.
    void navigate(const std::string& url, WebViewNavigationType type = WebViewNavigationType::LinkClicked);
    /// Ends the load under way as if its page had arrived (with `title` as its document title when given);
    /// with no load under way, the page reports finishing once more.
    void finish(std::optional<std::string> title = std::nullopt);
    /// Ends the load under way with a failure: `code` 102 in the WebKit domain, others in the URL domain.
    void fail(long code, const std::string& description);
    void setDocumentTitle(std::string title) { page_.title = std::move(title); }
    /// Submits form `index` of the page shown as its submit button would: the form's named fields (not its
    /// buttons) with the page's values, a value in `values` replacing the page's of that name (check boxes
    /// and radio buttons go only when given one; names the form lacks are ignored), sent by the form's
    /// method to its action resolved against the page. Asks the delegate first, as every load does.
    /// Returns false when the page has no such form.
    bool submitForm(std::size_t index, const std::vector<std::pair<std::string, std::string>>& values = {});
    /// Off: loads are not sent; the driver completes them with `finish` or `fail`.
    void setLoadsFromNetwork(bool on) { network_ = on; }

    std::string className() const override { return "WebView"; }
    std::string displayText() const override { return page_.title; }
    std::string describe() const override;

  private:
    EdgeInsets contentInset_;

    struct Entry {
        net::HttpRequest request;
        bool isHtml = false;
        std::string html;
    };

    void begin(net::HttpRequest request, WebViewNavigationType type, bool redirect);
    void send(const net::HttpRequest& request);
    void received(std::uint64_t generation, const net::HttpResponse& response,
                  const std::optional<foundation::Error>& error);
    void showPage(const std::string& url, std::string text, bool isHtml,
                  std::optional<std::string> title = std::nullopt,
                  std::shared_ptr<const Image> picture = nullptr);
    void endWithFailure(const foundation::Error& error);
    void interruptCurrent();

    WebViewDelegate* delegate_ = nullptr;
    std::unique_ptr<net::HttpClient> client_;
    bool network_ = true;
    std::optional<net::HttpRequest> loading_;
    WebViewNavigationType loadingType_ = WebViewNavigationType::Other;
    /// The navigation under way: when its first hop was sent (steady seconds) and the redirects since.
    double navigationStarted_ = 0;
    int redirects_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Entry> history_;
    std::string pageText_;
    std::shared_ptr<const Image> pagePicture_;
    HtmlPage page_;
    std::vector<Load> loads_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
