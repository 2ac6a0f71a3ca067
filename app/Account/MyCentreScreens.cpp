/*
 * Registers the "my" centre's screens with the "Fourth" interface file: its initial controller,
 * two controllers by identifier, and segues whose sources are the centre ("MyMelaVC") or the
 * settings page ("MySettingsVC"). Each factory builds a new controller when a segue or lookup runs
 * it, not at registration. The login segues look up "signinvcNav" at that moment, so that
 * identifier, which AccountScreens registers, must be in place before either of them is performed.
 */
#include "app/Account/MyCentreScreens.h"

#include <memory>
#include <string>

#include "app/Account/MyMelaVC.h"
#include "app/Account/MySettingsVC.h"
#include "app/Account/XnKeFuMessageVC.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/HelpVC.h"
#include "app/Common/QKQKUMShareView.h"
#include "app/Promotion/CouponVC.h"
#include "app/Promotion/RecommendCouponsVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;
using platform::ui::ViewController;
using Kind = Storyboard::SegueKind;

namespace {

// Resolves the login page through whichever interface file runs the factory, returning what
// "signinvcNav" yields there.
Storyboard::Factory loginPage() {
    return [](Storyboard& file) { return file.instantiateViewControllerWithIdentifier("signinvcNav"); };
}

}  // namespace

void MyCentreScreens::registerInterfaceFiles() {
    QKQKUMShareView::registerNib();

    auto fourth = Storyboard::registerStoryboard("Fourth");
    fourth->setInitialViewController([](Storyboard&) {
        // The tab entry takes its title from the navigation controller that wraps the centre.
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
    // One factory serves both coupon segues, so each of them pushes a fresh CouponVC.
    auto couponCentre = [](Storyboard&) -> std::shared_ptr<ViewController> {
        return std::make_shared<CouponVC>();
    };
    fourth->registerSegue("pushtomycoupons", Kind::Push, couponCentre, centre);
    fourth->registerSegue("pushtocoupon", Kind::Push, couponCentre, centre);
    CouponVC::registerIn(*fourth);
    // The identifier names the centre, but the pushed page is RecommendCouponsVC; MyMelaVC
    // performs this segue from its recommend row when logged in.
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
