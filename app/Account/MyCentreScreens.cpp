#include "app/Account/MyCentreScreens.h"

#include <memory>
#include <string>

#include "app/Account/MyMelaVC.h"
#include "app/Account/MySettingsVC.h"
#include "app/Account/XnKeFuMessageVC.h"
#include "app/App/TabPlaceholderVC.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/HelpVC.h"
#include "app/Common/QKQKUMShareView.h"
#include "app/Promotion/RecommendCouponsVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;
using platform::ui::ViewController;
using Kind = Storyboard::SegueKind;

namespace {

// The refunds and the coupons have no screens of their own yet; their segues show a plain screen with the
// page's title. The orders' screens register their own segue (OrderScreens).
Storyboard::Factory plainScreen(const std::string& title) {
    return [title](Storyboard&) -> std::shared_ptr<ViewController> {
        return std::make_shared<TabPlaceholderVC>(title);
    };
}

Storyboard::Factory loginPage() {
    return [](Storyboard& file) { return file.instantiateViewControllerWithIdentifier("signinvcNav"); };
}

}  // namespace

void MyCentreScreens::registerInterfaceFiles() {
    QKQKUMShareView::registerNib();

    auto fourth = Storyboard::registerStoryboard("Fourth");
    fourth->setInitialViewController([](Storyboard&) {
        auto navigation = std::make_shared<BWCustomNavigationController>(std::make_shared<MyMelaVC>());
        navigation->tabBarItem().title = "我的";
        return navigation;
    });
    fourth->registerViewController("XnKeFuMessageVC",
                                   [](Storyboard&) { return std::make_shared<XnKeFuMessageVC>(); });
    fourth->registerViewController("MySettingsVC",
                                   [](Storyboard&) { return std::make_shared<MySettingsVC>(); });

    const std::string centre = "MyMelaVC";
    fourth->registerSegue("modaltologin", Kind::Modal, loginPage(), centre);
    fourth->registerSegue("pushtomycoupons", Kind::Push, plainScreen("我的优惠券"), centre);
    fourth->registerSegue(
        "pushtoMyMelaVC", Kind::Push, [](Storyboard&) { return std::make_shared<RecommendCouponsVC>(); },
        centre);
    fourth->registerSegue(
        "pushToXnKeFuVC", Kind::Push, [](Storyboard&) { return std::make_shared<XnKeFuMessageVC>(); },
        centre);
    fourth->registerSegue("userlogout", Kind::Modal, loginPage(), "MySettingsVC");
    // No row of the centre leads to the help page, but the file holds its segue.
    HelpVC::registerIn(*fourth);
}

}  // namespace vomo
