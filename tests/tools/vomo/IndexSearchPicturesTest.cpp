/*
 * Checks that the goods search page stays white below its navigation bar, both while the search
 * history shows and after a search opens the goods list and the shopper comes back. The test
 * pushes the page onto the first tab's stack and settles the loop. shareWhiteBelowTheBar then
 * samples the rendered screen on a coarse grid, counting a point as white only when all three
 * channels exceed 250.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Common/GoodsSearchHistoryPanel.h"
#include "app/Home/IndexSearchVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace vomo::test {
namespace {

namespace ui = platform::ui;
namespace render = platform::render;

constexpr const char* kNearbySearchPath = "/dezi/app/index_page/getBannerSearchData.ihtml";

/// The goods search page as the driver draws it.
class IndexSearchPicturesTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        AppCacheManager::resetClassInitialization();
        // Served on every request to the path, not once, with an empty productList.
        server.reply(kNearbySearchPath,
                     jsonp({{"code", "0"}, {"obj", {{"productList", nlohmann::json::array()}}}}));
    }

    /// The share of white among the points of a grid over the page, from below its bar to above where the
    /// keyboard rises.
    double shareWhiteBelowTheBar() {
        const render::Picture& picture = renderer.renderScreen(1);
        const double top = ui::Application::statusBarHeight + ui::NavigationBar::kHeight;
        int points = 0;
        int white = 0;
        // Points run 25 apart: rows from 10 below the bar to before 440, columns from 5 to before
        // 375. If the two bar heights summed to 64, y would go 74 to 424 and x 5 to 355, giving 15
        // by 15, 225 points.
        for (double y = top + 10; y < 440; y += 25) {
            for (double x = 5; x < 375; x += 25) {
                const render::Rgba p = picture.pixelAtPoint(x, y);
                ++points;
                white += (p.red > 250 && p.green > 250 && p.blue > 250) ? 1 : 0;
            }
        }
        return static_cast<double>(white) / points;
    }

    render::ScreenRenderer renderer;
};

TEST_F(IndexSearchPicturesTest, ThePageStaysWhiteWhenTheShopperComesBackFromTheResults) {
    showTabs({});
    auto page = std::dynamic_pointer_cast<IndexSearchVC>(
        ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "IndexSearchVC"));
    ASSERT_NE(page, nullptr);
    stack(0).pushViewController(page, false);
    settle();
    // Exactly 1.0, so a single non-white sample fails.
    EXPECT_EQ(shareWhiteBelowTheBar(), 1.0) << "searching: the history over the page";

    // The trailing newline submits the search, after which the seller's goods list is expected on
    // top.
    page->searchPanel->mSearchBar->typeText("椰子\n");
    settle();
    ui::ViewController::finishPendingTransitions();
    ASSERT_NE(std::dynamic_pointer_cast<SellerGoodsListVC>(stack(0).topViewController()), nullptr);
    stack(0).popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(page->searchPanel->searchResultsTBView->isHidden()) << "the search was cancelled";
    EXPECT_EQ(shareWhiteBelowTheBar(), 1.0) << "back from the results: the page's own ground";
}

}  // namespace
}  // namespace vomo::test
