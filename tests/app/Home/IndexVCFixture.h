#pragma once

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Home/IndexVC.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/App/LaunchFixture.h"

namespace vomo::test {

/// The home tab as the "First" file makes it, against an in-process back end whose floor and
/// recommendation replies each case scripts and which also plays the version service. The phone's
/// location settings and the map world start as on a new install: the permission prompt stays open and
/// nothing is known around the phone.
class IndexVCFixture : public LaunchFixture {
  protected:
    static constexpr const char* kFloorPath = "/dezi/app/index_page/getPageDataV2.ihtml";
    static constexpr const char* kRecommendPath = "/dezi/app/index_page/getIndexPagePromotionData.ihtml";

    void SetUp() override {
        LaunchFixture::SetUp();
        setenv("VOMO_IMAGE_BASE_URL", server.url("/o2o_img/").c_str(), 1);
        setenv("VOMO_VERSION_BASE_URL", server.baseUrl().c_str(), 1);
        platform::services::LocationSystem::shared().reset();
        platform::services::MapScript::shared().reset();
        InterfaceFiles::registerAll();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
        server.reply(kRecommendPath,
                     jsonp({{"code", "0"}, {"obj", {{"data", nlohmann::json::array()}, {"hasNext", 0}}}}));
    }
    void TearDown() override {
        settle();
        platform::ui::ViewController::finishPendingTransitions();
        window.reset();
        platform::net::ImageCache::shared().clearMemory();
        unsetenv("VOMO_IMAGE_BASE_URL");
        unsetenv("VOMO_VERSION_BASE_URL");
        platform::services::LocationSystem::shared().reset();
        platform::services::MapScript::shared().reset();
        LaunchFixture::TearDown();
    }

    static TestServer::Reply jsonp(const nlohmann::json& reply) {
        return TestServer::Reply::text("0(" + reply.dump() + ")");
    }
    static TestServer::Reply floors(const nlohmann::json& list) {
        return jsonp({{"code", "0"}, {"obj", {{"data", list}}}});
    }
    static TestServer::Reply recommendations(int count, int hasNext, int first = 0) {
        auto items = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            items.push_back({{"title", "推荐" + std::to_string(first + i)},
                             {"price", "1.5"},
                             {"imgUrl", "r.png"},
                             {"to", "productDetail"},
                             {"params", {{"productId", std::to_string(first + i)}}}});
        }
        return jsonp({{"code", "0"}, {"obj", {{"data", items}, {"hasNext", hasNext}}}});
    }

    /// Runs the loop until every request of this case has its answer (another case's pictures may still be
    /// on their way).
    void settle() {
        EXPECT_TRUE(
            runUntil([this] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; }));
        loop().runUntilIdle();
    }

    /// The home page on screen in its navigation stack, its first load answered.
    std::shared_ptr<IndexVC> showHome() {
        navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateInitialViewController());
        EXPECT_NE(navigation, nullptr);
        window = platform::ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
        settle();
        return std::dynamic_pointer_cast<IndexVC>(navigation->viewControllers().front());
    }

    std::vector<TestServer::Request> requestsTo(const std::string& path) const {
        std::vector<TestServer::Request> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }
    /// The parameters a request sent in its data tail.
    static nlohmann::json dataOf(const TestServer::Request& request) {
        return nlohmann::json::parse(request.form()["data"], nullptr, false);
    }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<platform::ui::Window> window;
    std::size_t inFlightBefore = 0;
};

}  // namespace vomo::test
