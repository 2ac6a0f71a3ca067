#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Network/RequestManager.h"
#include "app/Order/BottomBarView.h"
#include "app/Order/OrderDetail.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Artwork.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VisualEffectView.h"
#include "tests/app/Account/MyCentreFixture.h"
#include "tests/support/Contrast.h"
#include "tests/tools/vomo/PictureReading.h"

namespace vomo::test {
namespace {

namespace ui = platform::ui;
namespace render = platform::render;
using nlohmann::json;

/// An unpaid delivery order of one goods, as the detail's reply carries it.
json order() {
    return {
        {"orderNo", "SO1"},
        {"outletId", "1001"},
        {"basicState", "0"},
        {"paymentState", "0"},
        {"paymentType", "4"},
        {"deliveryType", "0"},
        {"serviceState", "0"},
        {"createTime", "2026-05-20 10:00:00"},
        {"feeTotal", 86.5},
        {"priceTotal", 85},
        {"discountTotal", 3.5},
        {"deliveryFeeTotal", 5},
        {"discountDeliveryFeeTotal", 0},
        {"orderItems",
         {{{"prodNo", "P1"},
           {"prodName", "橙汁 1.5L"},
           {"prodPic", "goods/1.png"},
           {"price", 17},
           {"quantity", 5}}}},
        {"outletInfo",
         {{"outletId", "1001"},
          {"outletName", "青禾便利店"},
          {"telephone", "0898-6601"},
          {"fullAddress", "国贸路1号"}}},
        {"orderAddress", {{"realName", "李青禾"}, {"cellphone", "13800138000"}, {"address", "国贸中心 A座"}}},
    };
}

/// The order detail drawn with the app's artwork at the sizes the driver lays the screens out by.
class OrderDetailPicturesTest : public MyCentreFixture {
  protected:
    static constexpr const char* kDetailPath = "/dezi/order/trade/toDetailOrderV2.ihtml";

    void SetUp() override {
        MyCentreFixture::SetUp();
        ui::Image::setNamedSizeLookup([](const std::string& name) {
            return render::Artwork::declaredSize(render::Artwork::defaultFolder(), name);
        });
    }
    void TearDown() override {
        if (screen && screen->requestManager)
            screen->requestManager->cancel();
        screen.reset();
        navigation.reset();
        MyCentreFixture::TearDown();
        ui::Image::setNamedSizeLookup(nullptr);
    }

    /// Pushes the detail of SO1 as the order list does and lets it load `obj`.
    void open(const json& obj) {
        server.reply(kDetailPath, TestServer::Reply::text(
                                      "0(" + json{{"code", "0"}, {"msg", ""}, {"obj", obj}}.dump() + ")"));
        navigation = std::make_shared<BWCustomNavigationController>(std::make_shared<ui::ViewController>());
        show(navigation);
        screen = std::dynamic_pointer_cast<OrderDetail>(
            ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "OrderDetail"));
        ASSERT_NE(screen, nullptr);
        screen->orderNo = "SO1";
        screen->outletName = std::string("青禾便利店");
        navigation->pushViewController(screen, false);
        ASSERT_TRUE(runUntil([] { return platform::net::HttpClient::requestsInFlight() == 0; }));
        loop().runUntilIdle();
    }

    /// Every label with words that shows in `view` or below it.
    static void eachLabel(ui::View& view, const std::function<void(ui::Label&)>& visit) {
        for (const auto& sub : view.subviews()) {
            if (!sub || !sub->isVisible())
                continue;
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && !label->text().empty())
                visit(*label);
            eachLabel(*sub, visit);
        }
    }

    render::ScreenRenderer renderer;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<OrderDetail> screen;
};

TEST_F(OrderDetailPicturesTest, TheRowsUnderTheBottomBarDoNotReadThroughItWhileItsTotalDoes) {
    open(order());
    ASSERT_FALSE(HasFailure());
    ui::View& root = *screen->view();
    BottomBarView& bar = *screen->bottomBarView;
    ASSERT_EQ(bar.totalPriceLbl->text(), "¥86.50");
    const ui::Rect barFrame = bar.frame();

    // The rows' words that lie under the bar at the list's start, cut to the bar.
    std::vector<std::pair<std::string, ui::Rect>> under;
    eachLabel(*screen->mTableView, [&](ui::Label& label) {
        const ui::Rect f = label.convertRectToView(label.bounds(), &root);
        const double top = std::max(f.minY(), barFrame.minY());
        const double bottom = std::min(f.maxY(), barFrame.maxY());
        const double left = std::max(f.minX(), barFrame.minX());
        const double right = std::min(f.maxX(), barFrame.maxX());
        if (bottom - top >= 8 && right > left)
            under.emplace_back(label.text(), ui::Rect(left, top, right - left, bottom - top));
    });
    ASSERT_FALSE(under.empty()) << "no row's words lie under the bar";

    // Without the bar they read plainly: what is hidden below is words, not an empty ground.
    bar.setHidden(true);
    const render::Picture bare = renderer.renderView(root);
    bar.setHidden(false);
    double clearest = 1;
    for (const auto& [text, rect] : under)
        clearest = std::max(clearest, PictureReading::strongestContrast(bare, rect));
    EXPECT_GE(clearest, 4.5);

    // Under the bar (its own words and buttons left out) no word stands out half as far as the faintest
    // words a screen shows, a text field's placeholder grey on white (1.68): what stands out that little
    // is a smear, not a word (a thin white over the rows, unblurred, leaves them at 1.5 to 2).
    const double faintest =
        contrastRatio(PictureReading::luminance(ui::Color::colorWithRGB255(199, 199, 205)),
                      PictureReading::luminance(ui::Color::whiteColor()));
    const double smear = 1 + (faintest - 1) / 2;
    ASSERT_NE(dynamic_cast<ui::VisualEffectView*>(bar.subviews().front().get()), nullptr);
    std::vector<ui::View*> own;
    for (const auto& sub : bar.subviews()) {
        if (sub != bar.subviews().front() && !sub->isHidden()) {
            own.push_back(sub.get());
            sub->setHidden(true);
        }
    }
    const render::Picture behind = renderer.renderView(root);
    for (ui::View* view : own)
        view->setHidden(false);
    for (const auto& [text, rect] : under) {
        SCOPED_TRACE(text);
        EXPECT_LT(PictureReading::strongestContrast(behind, rect), smear);
    }

    // The bar's total reads on what the bar shows under it, nearly as well as red can on white (4.0).
    const ui::Rect total = bar.totalPriceLbl->convertRectToView(bar.totalPriceLbl->bounds(), &root);
    bar.totalPriceLbl->setHidden(true);
    const render::Picture ground = renderer.renderView(root);
    bar.totalPriceLbl->setHidden(false);
    EXPECT_GE(PictureReading::shareReadable(ground, total, bar.totalPriceLbl->textColor, 3.5), 0.99);
}

}  // namespace
}  // namespace vomo::test
