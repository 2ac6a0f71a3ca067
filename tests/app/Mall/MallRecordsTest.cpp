/*
 * Checks two mall record models built from JSON attribute objects. The remote server setting model
 * keeps the image path and the app version, survives a keyed archive round trip and copies by
 * value. The customer-service entry model reads its fields by key and puts the image base from the
 * VOMO_MALL_IMAGE_BASE_URL environment variable before a relative picture path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Mall/QKB2CXNKefuModel.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {
namespace {

using nlohmann::json;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

TEST(QKB2CRemoteServerSettingModelTest, ArchiveKeepsBothFieldsUnderTheirOwnKeys) {
    // The app version is kept as the JSON value it was given, whether a number, a string or null;
    // the unknown key "other" is ignored.
    for (const json& version : {json(2.3), json("2.3.0"), json(nullptr)}) {
        auto model = QKB2CRemoteServerSettingModel::initWithAttributes(
            {{"CommodityImgPath", "http://i.test/ecos_img/"}, {"Appversion", version}, {"other", 1}});
        const std::string data = KeyedArchiver::archivedDataWithRootObject(model);
        // The archive stores the image path under the key ImgPath, not under CommodityImgPath, the
        // name it is read from.
        EXPECT_NE(data.find("\"ImgPath\""), std::string::npos);
        const auto back =
            KeyedUnarchiver::unarchiveObjectOfClassWithData<QKB2CRemoteServerSettingModel>(data);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->imgPath, "http://i.test/ecos_img/");
        EXPECT_EQ(back->appVersion, version);
        const QKB2CRemoteServerSettingModel copy = *back;
        EXPECT_EQ(copy.imgPath, model.imgPath);
        EXPECT_EQ(copy.appVersion, model.appVersion);
    }
    // Null attributes give an absent image path and a null version, both printed as (null) by
    // description().
    const auto empty = QKB2CRemoteServerSettingModel::initWithAttributes(nullptr);
    EXPECT_FALSE(empty.imgPath.has_value());
    EXPECT_TRUE(empty.appVersion.is_null());
    EXPECT_EQ(empty.description(), "<QKB2CRemoteServerSettingModel imgPath=(null) appVersion=(null)>");
}

TEST(QKB2CXNKefuModelTest, ReadsAnEntryAndPutsTheMallBaseBeforeARelativePicture) {
    // The last argument 1 overwrites any existing value; unsetenv at the end keeps this base from
    // reaching later tests.
    setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1);
    const auto entry = QKB2CXNKefuModel::initWithAttributes({{"id", "K1"},
                                                             {"title", "青禾旗舰店"},
                                                             {"imgUrl", "shop/k1.png"},
                                                             {"type", "shop"},
                                                             {"xnSettingId", "vm_1000_9"},
                                                             {"clearable", "true"},
                                                             {"createDate", "2026-12-01 10:00"}});
    EXPECT_EQ(entry.mId, "K1");
    EXPECT_EQ(entry.title, "青禾旗舰店");
    EXPECT_EQ(entry.imgUrl, "http://img.test/ecos_img/shop/k1.png");
    EXPECT_EQ(entry.type, "shop");
    EXPECT_EQ(entry.xnSettingId, "vm_1000_9");
    EXPECT_TRUE(entry.clearable);
    EXPECT_EQ(entry.createDate, "2026-12-01 10:00");

    // An absolute URL is kept as given; a clearable of 0 reads as false, while the string "true"
    // above reads as true.
    const auto absolute =
        QKB2CXNKefuModel::initWithAttributes({{"imgUrl", "http://cdn.test/a.png"}, {"clearable", 0}});
    EXPECT_EQ(absolute.imgUrl, "http://cdn.test/a.png");
    EXPECT_FALSE(absolute.clearable);

    // A numeric id 7 is read as the text "7"; with no imgUrl the picture stays absent instead of
    // becoming the bare base, and a missing clearable is false.
    const auto bare = QKB2CXNKefuModel::initWithAttributes({{"id", 7}});
    EXPECT_EQ(bare.mId, "7");
    EXPECT_FALSE(bare.imgUrl.has_value());
    EXPECT_FALSE(bare.clearable);
    unsetenv("VOMO_MALL_IMAGE_BASE_URL");
}

}  // namespace
}  // namespace vomo
