#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/LPLabel.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailHeaderCell.h"
#include "platform/render/Artwork.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"
#include "tests/tools/vomo/PictureReading.h"

namespace vomo::test {
namespace {

namespace ui = platform::ui;
namespace render = platform::render;

constexpr const char* kGoodsPath = "/panocommodity/detail/queryCommodityDetail.ihtml";

/// A goods on flash sale (the sale running for 3½ hours more), or with `limited` on limited purchase.
nlohmann::json saleGoods(bool limited) {
    nlohmann::json commodity = nlohmann::json::parse(R"({
        "commoSkuNo":"S1","commoName":"椰子水 330ml*6","salePrice":19.9,"markerPrice":36,"stock":"8",
        "defaultPic":"goods/s1.png","images":[],"description":"<p>图文</p>",
        "promotionTag":{"words":"限时秒杀","tip":""},"tag":{"type":"0","typeName":""},
        "explanation":{"infoList":[]},
        "secKillInfo":{"secKillState":"2","timeRemain":"12600000","timeRemainName":"距本场结束"}})");
    if (limited)
        commodity["tag"] = {{"type", "2"}, {"typeName", "限购"}};
    return {{"code", "0"},
            {"msg", ""},
            {"obj",
             {{"commodity", commodity},
              {"outletInfo", {{"outletId", "O1"}, {"outletName", "椰风小店"}, {"xnSettingId", ""}}}}}};
}

/// Where the word of the badge drawn in `picture` lies, in pixels: the opaque pixels far from the colour
/// most of the badge has.
ui::Rect badgeWord(const render::Picture& picture) {
    const render::Rgba ground = PictureReading::commonColour(picture);
    return PictureReading::inkBox(picture, [ground](render::Rgba p) {
        return p.alpha > 200 && std::abs(p.red - ground.red) + std::abs(p.green - ground.green) +
                                        std::abs(p.blue - ground.blue) >
                                    120;
    });
}

/// The price strip at the top of the goods detail of goods on sale, drawn with the app's artwork at the
/// sizes the driver lays the screens out by.
class GoodsDetailPicturesTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ui::Image::setNamedSizeLookup([](const std::string& name) {
            return render::Artwork::declaredSize(render::Artwork::defaultFolder(), name);
        });
    }
    void TearDown() override {
        ShopFixture::TearDown();
        ui::Image::setNamedSizeLookup(nullptr);
    }

    /// Opens the goods detail of `reply` and hands back its price strip.
    std::shared_ptr<GoodsDetailHeaderCell> openStrip(const nlohmann::json& reply) {
        showTabs({});
        server.replyOnce(kGoodsPath, jsonp(reply));
        auto detail = std::dynamic_pointer_cast<GoodsDetail>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "GoodsDetail"));
        EXPECT_NE(detail, nullptr);
        if (!detail)
            return nullptr;
        detail->commoSkuNo = "S1";
        stack(0).pushViewController(detail, false);
        EXPECT_TRUE(waitForRequests(kGoodsPath, 1));
        loop().runUntilIdle();
        return std::dynamic_pointer_cast<GoodsDetailHeaderCell>(
            detail->mTableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    }

    static ui::Rect frameIn(const ui::View& view, const ui::View& ancestor) {
        return view.convertRectToView(view.bounds(), &ancestor);
    }

    render::ScreenRenderer renderer;
};

TEST_F(GoodsDetailPicturesTest, TheStripsWordsReadOnThePicturesUnderThem) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited purchase" : "flash sale");
        const auto strip = openStrip(saleGoods(limited));
        ASSERT_NE(strip, nullptr);
        // The prices in white on the left; the countdown or the limited-purchase words on the right.
        const std::vector<ui::Label*> white = {strip->priceLbl.get(), strip->originalPriceLbl.get()};
        std::vector<ui::Label*> right;
        for (ui::Label* label : {strip->timerTitile.get(), strip->hourLabel.get(), strip->minLabel.get(),
                                 strip->secLabel.get(), strip->limBuyTlab.get()}) {
            if (label->isVisible() && !label->text().empty())
                right.push_back(label);
        }
        ASSERT_EQ(right.size(), limited ? 1u : 4u);
        for (ui::Label* label : white)
            ASSERT_TRUE(label->isVisible() && !label->text().empty());

        // What lies under the words: the strip drawn without them.
        for (ui::Label* label : white)
            label->setHidden(true);
        for (ui::Label* label : right)
            label->setHidden(true);
        const render::Picture ground = renderer.renderView(*strip);
        for (ui::Label* label : white)
            label->setHidden(false);
        for (ui::Label* label : right)
            label->setHidden(false);

        for (ui::Label* label : white) {
            SCOPED_TRACE(label->text());
            EXPECT_GE(PictureReading::shareReadable(ground, frameIn(*label, *strip), label->textColor, 4.5),
                      0.95);
        }
        for (ui::Label* label : right) {
            SCOPED_TRACE(label->text());
            // A plain ground: no words or shapes of the picture run into what the screen writes there.
            EXPECT_GE(PictureReading::sharePlain(ground, frameIn(*label, *strip)), 0.98);
            EXPECT_GE(PictureReading::shareReadable(ground, frameIn(*label, *strip), label->textColor, 3),
                      0.95);
        }
        stack(0).popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(GoodsDetailPicturesTest, TheSaleBadgesLieWholeWhereTheirFramesPutThem) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited purchase" : "flash sale");
        const auto strip = openStrip(saleGoods(limited));
        ASSERT_NE(strip, nullptr);

        // The sale's badge on the left fits its button, its word centred from top to bottom.
        const auto badge = strip->tagBtn->currentImage();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->name(), limited ? "双12限购" : "双12秒杀");
        EXPECT_LE(badge->size().width, strip->tagBtn->bounds().width());
        EXPECT_LE(badge->size().height, strip->tagBtn->bounds().height());
        const render::Picture button = renderer.renderView(*strip->tagBtn);
        const ui::Rect word = badgeWord(button);
        ASSERT_FALSE(word.isEmpty());
        const double above = word.minY();
        const double below = button.height() - word.maxY();
        EXPECT_GE(above, 2) << "the word is cut at the top";
        EXPECT_GE(below, 2);
        EXPECT_LE(std::abs(above - below), 2) << "above " << above << ", below " << below;

        // The limited purchase's tag in the corner of the price block: drawn at its frame's size, its word
        // inside it.
        const auto tag = strip->headTagImgV->image();
        if (!limited) {
            EXPECT_EQ(tag, nullptr);
        } else {
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(tag->size().width, strip->headTagImgV->bounds().width());
            EXPECT_EQ(tag->size().height, strip->headTagImgV->bounds().height());
            const render::Picture corner = renderer.renderView(*strip->headTagImgV);
            const ui::Rect tagWord = badgeWord(corner);
            ASSERT_FALSE(tagWord.isEmpty());
            EXPECT_GE(tagWord.minX(), 1);
            EXPECT_GE(tagWord.minY(), 1);
            EXPECT_LE(tagWord.maxX(), corner.width() - 1);
            EXPECT_LE(tagWord.maxY(), corner.height() - 1);
        }
        stack(0).popToRootViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

}  // namespace
}  // namespace vomo::test
