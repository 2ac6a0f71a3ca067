#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class WebView;
}  // namespace platform::ui

namespace vomo {

/// The goods web page ("First"/"GoodsTuwenDetailVC", or the segues "pushtotuwendetail" and "pushtoWeb"):
/// one web view whose use `pushFromWhere` (a `WebDetailSource`) chooses: a page at an address titled by
/// the opener and then by the page, a goods item's image-text HTML under the goods detail's cart bar, or a
/// shop's business licence. The opener sets `pushFromWhere`, `htmlString` and, for the image-text, the
/// goods, its tag type and the goods detail's last reply before the page is shown; the page loads once.
///
/// An add to cart in flight when the page goes reports to nobody (its completion holds the page weakly);
/// a page load in flight ends with the web view, which reports nothing then.
class GoodsTuwenDetailVC : public BaseViewController, public platform::ui::WebViewDelegate {
  public:
    /// The licence page's title.
    static constexpr const char* kLicenceTitle = "门店营业执照";

    GoodsTuwenDetailVC();
    ~GoodsTuwenDetailVC() override;

    // Inputs.
    long pushFromWhere = 0;
    /// An address (uses 0 and 2) or an HTML text (use 1).
    std::string htmlString;
    /// The title of use 0, replaced by the loaded page's own title.
    std::string titileStr;
    GoodsModel goodsModel;
    /// The "type" of the goods' `tag`, as the goods detail hands it.
    long goodsDetailType = 0;
    /// The goods detail's last reply: the goods, or the last add to cart.
    nlohmann::json dic;

    std::shared_ptr<platform::ui::WebView> mWebView;
    std::shared_ptr<platform::ui::ActivityIndicatorView> webIndicator;
    /// The cart bar of use 1; none for the other uses.
    std::shared_ptr<platform::ui::View> toolbarCntrView;

    /// The address uses 0 and 2 load: an "http://" or "https://" address as it is, a path without a scheme
    /// on the image CDN (where the back end keeps the shops' licences); empty for an empty one.
    static std::string pageAddress(const std::string& address);

    /// Use 1's reply reader: the page shown again, then the goods detail's rules on the cart bar.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    /// 201 opens the login page; 202 and 300 only reveal the page again (nothing is loaded).
    void errorBtnClick(platform::ui::Responder* sender) override;
    void requestAddToCart();
    void cartToolbarBtnClick(platform::ui::Button& sender);

    void webViewDidStartLoad(platform::ui::WebView& webView) override;
    void webViewDidFinishLoad(platform::ui::WebView& webView) override;
    void didFailLoadWithError(platform::ui::WebView& webView,
                              const platform::foundation::Error& error) override;

  protected:
    /// Lays out the web view and the indicator, as the interface file does.
    void loadView() override;
    void viewDidLoad() override;

  private:
    void showGoodsHtml();
    void loadAddress(const std::string& address);
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    void showLoading();
    void hideLoading();

    std::weak_ptr<platform::ui::View> hudView_;
};

}  // namespace vomo
