#include <filesystem>
#include <fstream>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using BackendServerTest = BackendTest;

TEST_F(BackendServerTest, ListensOnLoopbackAtThePortItPicked) {
    EXPECT_GT(server_->port(), 0);
    EXPECT_EQ(server_->baseUrl(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
    EXPECT_EQ(server_->imageBaseUrl(), server_->baseUrl() + "o2o_img/");
    EXPECT_TRUE(
        std::filesystem::exists(home_->path() + "/backend/" + tools::BackendServer::kDatabaseFileName));
}

TEST_F(BackendServerTest, FindsItsSeedFromAnyWorkingFolder) {
    EXPECT_TRUE(std::filesystem::path(tools::BackendServer::defaultSeedFile()).is_absolute());
    const auto before = std::filesystem::current_path();
    TempHome elsewhere;
    std::filesystem::current_path(elsewhere.path());
    tools::BackendServer other;
    auto error = other.start(0, elsewhere.path() + "/data");
    std::filesystem::current_path(before);
    EXPECT_FALSE(error) << error->description;
}

TEST_F(BackendServerTest, SessionAndAddressesSurviveARestart) {
    login();
    auto added = getJsonp(page("dezi/member/savememberaddress", {{"province", "P"},
                                                                 {"city", "C"},
                                                                 {"district", "D"},
                                                                 {"address", appEscape("国贸 1号")},
                                                                 {"realName", "N"},
                                                                 {"cellphone", "13800138000"},
                                                                 {"lat", "20.0"},
                                                                 {"lng", "110.3"}}));
    ASSERT_EQ(added["code"], "0");

    restart();
    auto info = getJsonp(page("dezi/member/getmemberdetailinfo"));
    EXPECT_EQ(info["code"], "0") << "the session cookie still opens the member";
    auto rows = getJsonp(page("dezi/member/getmemberaddress"))["obj"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["address"], "国贸 1号");
    EXPECT_EQ(rows[0]["addressNo"], added["obj"]["addressNo"]);
}

TEST_F(BackendServerTest, ASecondServerCannotTakeABusyPort) {
    tools::BackendServer other;
    TempHome otherHome;
    auto error = other.start(server_->port(), otherHome.path());
    ASSERT_TRUE(error);
    EXPECT_FALSE(other.running());
}

TEST_F(BackendServerTest, ABrokenSeedLeavesNoDatabaseBehind) {
    TempHome otherHome;
    const auto seed = otherHome.path() + "/broken.sql";
    std::ofstream(seed)
        << "CREATE TABLE members (id INTEGER PRIMARY KEY);\nINSERT INTO nowhere VALUES (1);\n";
    tools::BackendServer other;
    tools::BackendServer::Options options;
    options.dataDir = otherHome.path() + "/data";
    options.seedFile = seed;
    auto error = other.start(options);
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("nowhere"), std::string::npos) << error->description;
    EXPECT_FALSE(std::filesystem::exists(options.dataDir + "/" + tools::BackendServer::kDatabaseFileName));

    options.seedFile = seed + ".missing";
    EXPECT_TRUE(other.start(options));

    options.seedFile.clear();
    EXPECT_FALSE(other.start(options)) << "the repository's seed works in the same folder";
}

}  // namespace
}  // namespace vomo::test
