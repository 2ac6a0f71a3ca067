#include <sqlite3.h>

#include <string>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using StartupRequestsTest = BackendTest;

TEST_F(StartupRequestsTest, AdvertisementSaysWhatToShow) {
    auto reply = getJsonp(page("dezi/appStartInfo/index", {{"appVersion", "100"},
                                                           {"deviceType", "2"},
                                                           {"deviceName", "iPhone"},
                                                           {"provinceName", "海南省"},
                                                           {"cityName", "海口市"},
                                                           {"districtName", "龙华区"},
                                                           {"longitude", "110.341240"},
                                                           {"latitude", "20.030119"}}));
    EXPECT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["to"], "none");
    EXPECT_TRUE(reply["obj"].contains("url"));
}

TEST_F(StartupRequestsTest, VersionServiceAnswersPlainJson) {
    auto result =
        get("QK_AppVersion/system/appUpgradedVersion/checkVersion.do?appKey=a123456789012&sdkVersion=1.0&"
            "appVersion=1.0&osVersion=iOS&build=100&screen=375.0X667.0&deviceModel=iPhone6&idfa=X");
    ASSERT_TRUE(result);
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    ASSERT_TRUE(reply.is_object()) << result->body;
    EXPECT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["updateType"], "0");
    EXPECT_TRUE(reply["obj"]["url"].is_string());
    EXPECT_TRUE(reply["obj"]["updateInfo"].is_string());

    auto missing = get("QK_AppVersion/system/appUpgradedVersion/checkVersion.do?sdkVersion=1.0");
    ASSERT_TRUE(missing);
    EXPECT_EQ(nlohmann::json::parse(missing->body, nullptr, false)["code"], "-1");
}

TEST_F(StartupRequestsTest, VersionServiceAnswersWithTheStoredSettings) {
    // The settings are changed in the database the running server reads.
    auto store = [&](const std::string& key, const std::string& value) {
        sqlite3* db = nullptr;
        const std::string file = options().dataDir + "/" + tools::BackendServer::kDatabaseFileName;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "UPDATE settings SET value = ? WHERE key = ?", -1, &statement, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(statement, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db), 1) << key;
        sqlite3_finalize(statement);
        sqlite3_close(db);
    };
    store("version.url", "http://127.0.0.1/wap/daro_app_download.html");
    store("version.updateInfo", "新版本上线");
    for (const char* type : {"1", "2", "0", "9"}) {
        store("version.updateType", type);
        auto result =
            get("QK_AppVersion/system/appUpgradedVersion/checkVersion.do?appKey=k590317264805&sdkVersion=1.0&"
                "appVersion=1.0&osVersion=iOS&build=100&screen=375.0X667.0&deviceModel=iPhone6&idfa=X");
        ASSERT_TRUE(result);
        auto reply = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_EQ(reply["obj"]["updateType"], type);
        EXPECT_EQ(reply["obj"]["url"], "http://127.0.0.1/wap/daro_app_download.html");
        EXPECT_EQ(reply["obj"]["updateInfo"], "新版本上线");
    }
}

TEST_F(StartupRequestsTest, ServedCitiesComeAsJsonTextInObj) {
    auto reply = getJsonp(page("dezi/panoinfo/appGetUpshopCitys"));
    ASSERT_EQ(reply["code"], "0");
    ASSERT_TRUE(reply["obj"].is_string());
    auto cities = nlohmann::json::parse(reply["obj"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(cities.is_array());
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0]["cityName"], "海口市");
    EXPECT_EQ(cities[1]["cityName"], "三亚市");
    EXPECT_FALSE(cities[0]["cityCode"].get<std::string>().empty());

    auto districts = getJsonp(page("dezi/area/getdistricts", {{"parentNo", cities[0]["cityCode"]}}));
    EXPECT_EQ(districts["obj"].size(), 4u);
}

TEST_F(StartupRequestsTest, ImagePathsServeDistinctPngPictures) {
    auto first = get("o2o_img/goods/100101.png");
    auto second = get("o2o_img/goods/100102.png");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(first->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(first->body.substr(12, 4), "IHDR");
    EXPECT_NE(first->body, second->body);
    EXPECT_EQ(get("o2o_img/goods/100101.png")->body, first->body) << "the same path gives the same picture";
}

TEST_F(StartupRequestsTest, InformationPagesAreHtmlWithTheirTitles) {
    for (const auto& [path, title] :
         {std::pair{"/wap/helpcenter.html", "帮助中心"}, {"/wap/aboutus.html", "关于我们"}}) {
        auto result = get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200);
        EXPECT_NE(result->body.find(std::string("<title>") + title + "</title>"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace vomo::test
