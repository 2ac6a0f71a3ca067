/*
 * Renders the cart tab's address band, shown when the cart is empty, and checks that its words can
 * be read against what is drawn beneath them. SetUp makes ui::Image take named images' sizes from
 * the artwork folder's declared sizes, so screens lay out as the driver lays them. TearDown clears
 * that lookup again. The test caches a delivery place, gives the test server an empty cart and a
 * user profile, and opens the cart tab. It then draws the band with its labels hidden and measures
 * each label's area of that picture against the label's text colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Cart/ShoppingCart.h"
#include "app/Models/LocationModel.h"
#include "platform/render/Artwork.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Common/CartFixture.h"
#include "tests/tools/vomo/PictureReading.h"

namespace vomo::test {
namespace {

namespace ui = platform::ui;
namespace render = platform::render;

/// The cart tab drawn with the app's artwork at the sizes the driver lays the screens out by.
class CartPicturesTest : public CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        ui::Image::setNamedSizeLookup([](const std::string& name) {
            return render::Artwork::declaredSize(render::Artwork::defaultFolder(), name);
        });
    }
    void TearDown() override {
        CartFixture::TearDown();
        ui::Image::setNamedSizeLookup(nullptr);
    }

    render::ScreenRenderer renderer;
};

TEST_F(CartPicturesTest, TheEmptyCartsAddressBandLeavesItsWordsReadable) {
    LocationModel place;
    place.realName = "李青禾";
    place.cellphone = "13800138000";
    place.address = "海口市龙华区";
    place.addressName = "国贸中心 A座1201";
    place.latitude = 20.03;
    place.longitude = 110.34;
    // The place is cached before the tabs open, so the band has a name, phone and address to show.
    cacheLocation(place);
    // An empty obj list gives the cart its empty state, which the test expects as errorStatus 202.
    server.reply(kCartPath, TestServer::Reply::text(jsonp(R"({"code":"0","obj":[]})")));
    server.reply(kUserInfoPath,
                 TestServer::Reply::text(jsonp(R"({"code":"0","obj":{"mobile":"13800138000"}})")));
    showTabs();
    tabs->setSelectedIndex(1);
    ASSERT_TRUE(settle());
    // The cart is the root page of the navigation stack at tab index 1.
    auto& stack = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers()[1]);
    auto cart = std::dynamic_pointer_cast<ShoppingCart>(stack.viewControllers().front());
    ASSERT_NE(cart, nullptr);
    ASSERT_EQ(cart->errorStatus, 202);

    auto* band = cart->errorTipView->viewWithTag(ShoppingCart::kAddressBarTag);
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(band->isVisible());
    std::vector<ui::Label*> words;
    // Two captions and three values: name caption, name, phone, address caption, address.
    for (const long tag :
         {ShoppingCart::kRealNameCaptionTag, ShoppingCart::kRealNameTag, ShoppingCart::kPhoneTag,
          ShoppingCart::kAddressCaptionTag, ShoppingCart::kAddressTag}) {
        auto* label = dynamic_cast<ui::Label*>(band->viewWithTag(tag));
        ASSERT_NE(label, nullptr) << tag;
        ASSERT_FALSE(label->text().empty()) << tag;
        words.push_back(label);
    }
    // What lies under the words: the band drawn without them.
    for (ui::Label* label : words)
        label->setHidden(true);
    // Hiding the labels for this one render gives the ground alone; they are shown again right
    // after.
    const render::Picture ground = renderer.renderView(*band);
    for (ui::Label* label : words)
        label->setHidden(false);
    for (ui::Label* label : words) {
        SCOPED_TRACE(label->text());
        // Converted into band coordinates, because the picture covers the band only.
        const ui::Rect frame = label->convertRectToView(label->bounds(), band);
        // Per PictureReading::shareReadable, at least 95% of the ground under each label must
        // reach a 4.5 contrast ratio with its text colour.
        EXPECT_GE(PictureReading::shareReadable(ground, frame, label->textColor, 4.5), 0.95);
    }
}

}  // namespace
}  // namespace vomo::test
