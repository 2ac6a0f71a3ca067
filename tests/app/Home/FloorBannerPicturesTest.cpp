/*
 * Checks that FloorBannerPictures::of keeps its urls and items lists aligned. Items whose imgUrl
 * is absent or empty are dropped from both lists, so page k of the banner opens items[k]. Here
 * four items give two pages, and page 1 maps to the fourth item.
 */
#include "app/Home/FloorBannerPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Models/FloorCellData.h"

namespace {

// Builds an item carrying only a picture address, which may be absent, and a title.
std::shared_ptr<vomo::FloorCellData> item(std::optional<std::string> imgUrl, std::string title) {
    auto data = std::make_shared<vomo::FloorCellData>();
    data->imgUrl = std::move(imgUrl);
    data->title = std::move(title);
    return data;
}

TEST(FloorBannerPicturesTest, ItemsWithoutAPictureHaveNoPageSoPageKOpensItemK) {
    const std::vector<std::shared_ptr<vomo::FloorCellData>> items = {
        item("http://x.test/1.jpg", "one"), item(std::nullopt, "no address"), item("", "empty address"),
        item("http://x.test/2.jpg", "two")};
    const auto pictures = vomo::FloorBannerPictures::of(items);
    ASSERT_EQ(pictures.urls.size(), 2u);
    ASSERT_EQ(pictures.items.size(), 2u);
    EXPECT_EQ(pictures.urls[1], "http://x.test/2.jpg");
    EXPECT_EQ(pictures.items[1], items[3]);
}

}  // namespace
