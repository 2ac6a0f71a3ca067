#include "tools/backend/SamplePictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "tests/support/Contrast.h"
#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/PngImage.h"

namespace vomo::test {
namespace {

/// A PNG made by `PngImage` (8-bit RGB, unfiltered rows), decoded.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string raw;

    explicit DecodedPng(const std::string& png) {
        auto read32 = [&](std::size_t at) {
            return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at])) << 24) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 1])) << 16) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 2])) << 8) |
                   static_cast<std::uint8_t>(png[at + 3]);
        };
        if (png.size() < 24)
            return;
        std::string packed;
        for (std::size_t at = 8; at + 8 <= png.size();) {
            const std::uint32_t length = read32(at);
            if (png.compare(at + 4, 4, "IDAT") == 0)
                packed += png.substr(at + 8, length);
            at += 12 + length;
        }
        std::string rows((read32(16) * 3 + 1) * read32(20), '\0');
        uLongf size = static_cast<uLongf>(rows.size());
        if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())) != Z_OK)
            return;
        width = read32(16);
        height = read32(20);
        raw = std::move(rows);
    }
    /// The colour (0xRRGGBB) of pixel (x, y); 0xFFFFFFFF when the bytes were no such PNG.
    std::uint32_t at(int x, int y) const {
        if (raw.empty())
            return 0xFFFFFFFFu;
        const std::size_t i =
            static_cast<std::size_t>(y) * (width * 3 + 1) + 1 + static_cast<std::size_t>(x) * 3;
        return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[i])) << 16) |
               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[i + 1])) << 8) |
               static_cast<std::uint8_t>(raw[i + 2]);
    }
};

/// The colour (0xRRGGBB) of pixel (x, y) of a PNG made by `PngImage`.
std::uint32_t pixelOf(const std::string& png, int x, int y) {
    return DecodedPng(png).at(x, y);
}

/// The width and height a PNG's header states.
std::pair<std::uint32_t, std::uint32_t> sizeOf(const std::string& png) {
    if (png.size() < 24)
        return {0, 0};
    auto read32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 2])) << 8) |
               static_cast<std::uint8_t>(png[at + 3]);
    };
    return {read32(16), read32(20)};
}

/// The relative luminance (0 black to 1 white) of a colour 0xRRGGBB.
double luminanceOf(std::uint32_t rgb) {
    return relativeLuminance255(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                                static_cast<int>(rgb & 0xFF));
}

class SamplePicturesTest : public BackendTest {
  protected:
    std::string picture(const std::string& path) {
        auto result = get("o2o_img/" + path);
        EXPECT_TRUE(result) << path;
        if (!result)
            return {};
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << path;
        return result->body;
    }
    std::string cacheFolder() const { return home_->path() + "/backend/pictures"; }
};

TEST_F(SamplePicturesTest, AGoodsPictureIsItsNameOnTheColourOfItsFirstLevelCategory) {
    // 椰子汁 and 椰子水 are drinks (饮料酒水), in two sub-categories; 椰子糖 is a snack (休闲零食).
    const std::string juice = picture("goods/100101.png");
    const std::string juiceSecond = picture("goods/100101-2.png");
    const std::string water = picture("goods/100105.png");
    const std::string sweets = picture("goods/100103.png");
    const std::uint32_t drinks = tools::SamplePictures::colourOf("饮料酒水");
    EXPECT_EQ(pixelOf(juice, 2, 2), drinks);
    EXPECT_EQ(pixelOf(water, 2, 2), drinks);
    EXPECT_EQ(pixelOf(sweets, 2, 2), tools::SamplePictures::colourOf("休闲零食"));
    EXPECT_NE(drinks, tools::SamplePictures::colourOf("休闲零食"));
    // The name is drawn across the middle in white: some of the middle row is light, the corners are not.
    int light = 0;
    for (int x = 0; x < 480; ++x)
        light += pixelOf(juice, x, 240) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(light, 20);
    // A goods' pictures show the same name: the same picture; another goods' name another one.
    EXPECT_EQ(juice, juiceSecond);
    EXPECT_NE(juice, water);
    // A path nothing stands for keeps its coded picture.
    EXPECT_EQ(picture("goods/999999.png"), tools::PngImage::forPath("goods/999999.png"));
}

TEST_F(SamplePicturesTest, BannersShowTheirShopsNameOrTheirTitleAndChannelsTheirTitle) {
    const std::string shopBanner = picture("banner/shop-1001-1.png");
    EXPECT_EQ(pixelOf(shopBanner, 2, 2), tools::SamplePictures::colourOf("青禾便利店(国贸店)"));
    EXPECT_NE(shopBanner, picture("banner/shop-1001-2.png")) << "the banner's own title differs";
    const std::string homeBanner = picture("banner/home-1.png");
    EXPECT_EQ(pixelOf(homeBanner, 2, 2), tools::SamplePictures::colourOf("夏日鲜果节"));
    EXPECT_EQ(pixelOf(picture("channel/1.png"), 2, 2), tools::SamplePictures::colourOf("生活服务"));
    // A channel page's own floors: its banner and its grid icons.
    EXPECT_EQ(pixelOf(picture("banner/life-1.png"), 2, 2), tools::SamplePictures::colourOf("日常保洁"));
    EXPECT_EQ(pixelOf(picture("life/1.png"), 2, 2), tools::SamplePictures::colourOf("青禾外卖"));
    EXPECT_EQ(pixelOf(picture("banner/channel-CH03.png"), 2, 2), tools::SamplePictures::colourOf("青禾外卖"));
    EXPECT_EQ(pixelOf(picture("shop/1002.png"), 2, 2), tools::SamplePictures::colourOf("鲜果园(龙华店)"));
    EXPECT_EQ(pixelOf(picture("banner/limit.png"), 2, 2), tools::SamplePictures::colourOf("附近限购"));
    // A promotion floor's icon beside its title, "本周特惠".
    EXPECT_EQ(pixelOf(picture("floor/hot.png"), 2, 2), tools::SamplePictures::colourOf("本周特惠"));
}

TEST_F(SamplePicturesTest, ABannerHasTheProportionsOfTheFrameTheAppShowsItIn) {
    // The frames on the 375-point screen: the home and channel carousels and the nearby limited goods'
    // banner are 0.4 of the width high, a promotion floor's banner and the nearby coupons' floor 0.246 of
    // it, the flash-sale list's banner 140 points.
    struct Case {
        const char* path;
        double width;
        double height;
    };
    const Case cases[] = {
        {"banner/home-1.png", 375, 150},         {"banner/life-1.png", 375, 150},
        {"banner/channel-CH03.png", 375, 150},   {"banner/limit.png", 375, 150},
        {"banner/shop-1001-1.png", 375, 150},    {"banner/home-4.png", 375, 375 * 0.246},
        {"coupon/banner.png", 375, 375 * 0.246}, {"banner/flash.png", 375, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto [width, height] = sizeOf(picture(c.path));
        ASSERT_GT(height, 0u);
        EXPECT_NEAR(static_cast<double>(width) / height, c.width / c.height, 0.03 * c.width / c.height);
        // Drawn for the screen's two pixels to the point at least.
        EXPECT_GE(width, 2 * c.width);
    }
}

TEST_F(SamplePicturesTest, AShopsLicenceIsDarkWritingOnALightGround) {
    const DecodedPng licence(picture("licence/1001.png"));
    ASSERT_GT(licence.width, 0u);
    const double ground = luminanceOf(licence.at(2, 2));
    EXPECT_GT(ground, 0.7);
    // The writing: pixels that stand out from the ground as dark words do on paper (a contrast of 4.5 at
    // least), and none lighter than it.
    long dark = 0;
    long lighter = 0;
    for (std::uint32_t y = 0; y < licence.height; ++y) {
        for (std::uint32_t x = 0; x < licence.width; ++x) {
            const double l = luminanceOf(licence.at(static_cast<int>(x), static_cast<int>(y)));
            dark += l < ground && contrastRatio(ground, l) >= 4.5 ? 1 : 0;
            lighter += l > ground + 0.02 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(lighter, 0);
}

TEST_F(SamplePicturesTest, APictureIsDrawnOnceAndReadFromItsFileAfterARestart) {
    const std::string first = picture("goods/100101.png");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // What the file holds is what is served, also by a back end started anew on this folder.
    const std::string marked = tools::PngImage::solid(1, 2, 3, 8);
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << marked;
    restart();
    EXPECT_EQ(picture("goods/100101.png"), marked);
    // A damaged file is drawn again.
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_EQ(picture("goods/100101.png"), first);
}

}  // namespace
}  // namespace vomo::test
