/*
 * Runs one web view whose content `pushFromWhere` picks: `viewDidLoad` either shows the given HTML
 * under a cart bar, or loads an address (a licence or a titled page) through `loadAddress`. The
 * web view's start, finish and failure callbacks drive the activity indicator, and a finished
 * address page puts its own document title in the title bar. The cart bar's add button checks the
 * login and the stock, shows a loading HUD and sends the request. Its reply goes through
 * `errorTipsHandle`, which shows the page again and lets `GoodsCartReply` update the cart bar;
 * error views stay behind that bar.
 */
#include "app/Shop/GoodsTuwenDetailVC.h"

#include "app/Common/AddToCartAlert.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Common/WebPageParts.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsCartReply.h"
#include "app/Shop/WebDetailSource.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

namespace {
// Serves as both the per-request timeout and the overall deadline of an address load.
constexpr double kPageTimeoutSeconds = 30;

bool startsWith(const std::string& text, const char* prefix) {
    // `rfind` from position 0 can only match at the very start, so this tests for a prefix without
    // searching the rest of the text.
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

GoodsTuwenDetailVC::GoodsTuwenDetailVC() {
    // The interface file's title, which the address and licence uses replace.
    setTitle("图文详情");
}

GoodsTuwenDetailVC::~GoodsTuwenDetailVC() {
    // Detaches this controller as the web view's delegate, but only when the view was loaded and
    // the web view exists.
    if (mWebView) {
        mWebView->setDelegate(nullptr);
    }
}

std::string GoodsTuwenDetailVC::pageAddress(const std::string& address) {
    if (address.empty()) {
        return address;
    }
    // Putting "http://" before any address that lacks it would spoil both an "https://" address and a
    // licence path of the image CDN; only a bare path needs a base, and the CDN's is the one it lives on.
    if (startsWith(address, "http://") || startsWith(address, "https://")) {
        return address;
    }
    return AppConfig::imageUrl(address);
}

void GoodsTuwenDetailVC::loadView() {
    BaseViewController::loadView();
    // Keeps the web view and indicator that `WebPageParts` lays out; the later steps use both
    // without a null check.
    auto views = WebPageParts::layOut(*view(), this);
    mWebView = std::move(views.webView);
    webIndicator = std::move(views.indicator);
}

void GoodsTuwenDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    mWebView->opaque = false;
    // Any other value of `pushFromWhere` leaves the web view empty, and nothing is loaded.
    switch (pushFromWhere) {
        case WebDetailGoodsHtml:
            showGoodsHtml();
            break;
        case WebDetailShopLicence:
            setTitle(kLicenceTitle);
            loadAddress(pageAddress(htmlString));
            break;
        case WebDetailAddress:
            setTitle(titileStr);
            loadAddress(pageAddress(htmlString));
            break;
        default:
            break;
    }
}

void GoodsTuwenDetailVC::showGoodsHtml() {
    // The toolbar passes the tapped button back, and `cartToolbarBtnClick` routes it by its tag.
    toolbarCntrView = GoodsCartToolbar::create(*view(), GoodsCartToolbar::Parts{}, this,
                                               [this](ui::Button& sender) { cartToolbarBtnClick(sender); });
    // The goods detail's last reply: an add to cart made there shows its total and badge here at once.
    errorTipsHandle(dic, std::nullopt);
    GoodsCartReply::styleAddButton(toolbarCntrView.get(), goodsModel);
    mWebView->opaque = false;
    // The HTML is loaded with an empty base address.
    mWebView->loadHTMLString(htmlString, std::string());
}

void GoodsTuwenDetailVC::loadAddress(const std::string& address) {
    // An empty address names no page: loading it could only fail.
    if (address.empty()) {
        return;
    }
    platform::net::HttpRequest request;
    request.url = address;
    // Skips the local cache for this request; the shared cache is also emptied and set to zero
    // size below.
    request.ignoreLocalCache = true;
    request.timeoutSeconds = kPageTimeoutSeconds;
    request.deadlineSeconds = kPageTimeoutSeconds;
    auto& cache = platform::net::UrlCache::shared();
    // Emptying the shared URL cache and setting both capacities to zero affects every later load
    // that uses the shared cache, not only this page.
    cache.removeAllCachedResponses();
    cache.setDiskCapacity(0);
    cache.setMemoryCapacity(0);
    mWebView->loadRequest(std::move(request));
}

void GoodsTuwenDetailVC::webViewDidStartLoad(ui::WebView&) {
    webIndicator->startAnimating();
}

void GoodsTuwenDetailVC::webViewDidFinishLoad(ui::WebView& webView) {
    if (pushFromWhere == WebDetailAddress) {
        // Only the address page takes its title from the loaded page; the licence page keeps its
        // fixed title.
        titileStr = webView.stringByEvaluatingJavaScriptFromString("document.title");
        setTitle(titileStr);
    }
    webIndicator->stopAnimating();
}

void GoodsTuwenDetailVC::didFailLoadWithError(ui::WebView&, const foundation::Error&) {
    // A page that would not load says so by staying empty: no message.
    webIndicator->stopAnimating();
}

void GoodsTuwenDetailVC::showErrorView(long status, const std::string& buttonTitle,
                                       const std::string& message) {
    showError(status, buttonTitle, message);
    // The error view covers the page; the cart bar stays in front of it.
    view()->bringSubviewToFront(errorTipView.get());
    if (toolbarCntrView) {
        view()->bringSubviewToFront(toolbarCntrView.get());
    }
}

void GoodsTuwenDetailVC::errorTipsHandle(const nlohmann::json& reply,
                                         const std::optional<foundation::Error>& error) {
    // The web view is shown again first, so a reply that raises no error view leaves the page
    // visible.
    mWebView->setHidden(false);
    GoodsCartReply::handle(*this, toolbarCntrView.get(), reply, error,
                           [this](long status, const std::string& button, const std::string& message) {
                               showErrorView(status, button, message);
                           });
}

void GoodsTuwenDetailVC::errorBtnClick(ui::Responder* sender) {
    // Any other status does nothing when the button is tapped.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        // The page has nothing to load again: the retry only uncovers it.
        mWebView->setHidden(false);
        errorTipView->setHidden(true);
    }
}

void GoodsTuwenDetailVC::showLoading() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // Holds the HUD's view weakly, so `hideLoading` targets the same view without keeping it
    // alive.
    hudView_ = view()->sharedView();
}

void GoodsTuwenDetailVC::hideLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
}

void GoodsTuwenDetailVC::requestAddToCart() {
    // Without session cookies the login page opens, and no request is sent.
    if (!GoodsCartReply::hasSessionCookies()) {
        modalToLogin(this);
        return;
    }
    // Stock is held as text and read as an integer here; below 1, a HUD says so and no request is
    // sent.
    if (foundation::integerValue(goodsModel.stock.value_or("")) < 1) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    showLoading();
    // `shared_from_this` requires that a `shared_ptr` already owns this controller. The weak
    // pointer lets a reply that arrives after the page is gone do nothing.
    std::weak_ptr<GoodsTuwenDetailVC> weakSelf =
        std::static_pointer_cast<GoodsTuwenDetailVC>(shared_from_this());
    requestManager->requestAddToCartByProdNo(
        goodsModel.commoSkuNo, goodsModel.defaultPic, std::string("1"), std::string("1"),
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The order is: hide the HUD, apply the reply to the page and cart bar, then show the
            // result alert.
            self->hideLoading();
            self->errorTipsHandle(reply, error);
            AddToCartAlert::alertTipWithResultDic(reply);
            // An extra HUD appears only when the goods' tag type is 1 and the goods detail also
            // handed type 1.
            if (foundation::integerValue(foundation::valueForKey(self->goodsModel.tag, "type")) == 1 &&
                self->goodsDetailType == 1) {
                VomoLoadingView::sharedInstance().showHudTo(*self->view(), "秒杀商品请尽快结算");
            }
        });
}

void GoodsTuwenDetailVC::cartToolbarBtnClick(ui::Button& sender) {
    // Buttons with any other tag are ignored.
    if (sender.tag == GoodsCartToolbar::kAddToCartTag) {
        requestAddToCart();
    } else if (sender.tag == GoodsCartToolbar::kCartTag) {
        CartTabJump::openCart(*this);
    }
}

}  // namespace vomo
