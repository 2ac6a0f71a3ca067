#include "tools/backend/SamplePictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/PngImage.h"

namespace vomo::test {
namespace {

/// The colour (0xRRGGBB) of pixel (x, y) of a PNG made by `PngImage` (8-bit RGB, unfiltered rows).
std::uint32_t pixelOf(const std::string& png, int x, int y) {
    auto read32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[at + 2])) << 8) |
               static_cast<std::uint8_t>(png[at + 3]);
    };
    const std::uint32_t width = read32(16), height = read32(20);
    std::string packed;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = read32(at);
        if (png.compare(at + 4, 4, "IDAT") == 0)
            packed += png.substr(at + 8, length);
        at += 12 + length;
    }
    std::string raw((width * 3 + 1) * height, '\0');
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK)
        return 0xFFFFFFFFu;
    const std::size_t at =
        static_cast<std::size_t>(y) * (width * 3 + 1) + 1 + static_cast<std::size_t>(x) * 3;
    return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[at])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[at + 1])) << 8) |
           static_cast<std::uint8_t>(raw[at + 2]);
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
