/*
 * Registers the home subsystem's scenes in the "First" interface file, each with a factory that
 * makes a new screen. It then registers push segues from two source scenes, "IndexVC" and
 * "LifeServiceChnanelVC". Destinations are not made here. Each segue carries a factory that asks
 * the file for its destination by identifier only when called, so a destination registered later
 * or by another subsystem still resolves, as long as it exists by then.
 */
#include "app/Home/HomeScreens.h"

#include <memory>
#include <string>

#include "app/Home/HomeBannerItemWebVC.h"
#include "app/Home/HomeVC.h"
#include "app/Home/IndexActivityVC.h"
#include "app/Home/IndexChannelVC.h"
#include "app/Home/IndexSearchVC.h"
#include "app/Home/LifeServiceChnanelVC.h"
#include "app/Home/TempHomeVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

using platform::ui::Storyboard;

namespace {

/// A segue whose destination is the file's screen of that identifier, whoever registered it.
Storyboard::Factory screen(std::string identifier) {
    // The closure owns its own copy of the identifier, so it outlives the pair arrays below. Each
    // call asks the file for a new screen.
    return [identifier = std::move(identifier)](Storyboard& file) {
        return file.instantiateViewControllerWithIdentifier(identifier);
    };
}

}  // namespace

void HomeScreens::registerInterfaceFiles() {
    auto first = Storyboard::registerStoryboard("First");
    first->registerViewController("HomeBannerItemWebVC",
                                  [](Storyboard&) { return std::make_shared<HomeBannerItemWebVC>(); });
    first->registerViewController("IndexActivityVC",
                                  [](Storyboard&) { return std::make_shared<IndexActivityVC>(); });
    // Scenes of the file that no code opens.
    first->registerViewController("IndexSearchVC",
                                  [](Storyboard&) { return std::make_shared<IndexSearchVC>(); });
    first->registerViewController("HomeVC", [](Storyboard&) { return std::make_shared<HomeVC>(); });
    first->registerViewController("TempHomeVC", [](Storyboard&) { return std::make_shared<TempHomeVC>(); });
    first->registerViewController("LifeServiceChnanelVC",
                                  [](Storyboard&) { return std::make_shared<LifeServiceChnanelVC>(); });
    first->registerViewController("IndexChannelVC",
                                  [](Storyboard&) { return std::make_shared<IndexChannelVC>(); });

    // Where the home page's items lead.
    const std::pair<const char*, const char*> segues[] = {
        {"pushToIndexActivtyVC", "IndexActivityVC"},
        {"pushToLifeServiceVC", "LifeServiceChnanelVC"},
        {"pushtogoodsdetailfromsellerhome", "GoodsDetail"},
        {"pushtoWeb", "GoodsTuwenDetailVC"},
        {"pushtoSeckillVC", "IndexSeckillVC"},
        {"pushtoNearbyLimitBuy", "NearbyShopActivityVC"},
        {"pushtonearbycouponsvc", "O2ONearbyCouponsVC"},
        {"pushtosellergoodslist", "SellerGoodsListVC"},
    };
    // Every pair here is registered with "IndexVC" as the source scene. Segue names and
    // identifiers are kept exactly as written, since they are looked up as strings.
    for (const auto& [segue, destination] : segues) {
        first->registerSegue(segue, Storyboard::SegueKind::Push, screen(destination), "IndexVC");
    }

    // Where the life-service channel's items lead; its goods and shop rows use the file's own segues.
    const std::pair<const char*, const char*> lifeServiceSegues[] = {
        {"pushToIndexActivtyVC", "IndexActivityVC"},
        {"pushToIndexChannelVC", "IndexChannelVC"},
        {"pushtoWeb", "GoodsTuwenDetailVC"},
    };
    // "pushToIndexActivtyVC" and "pushtoWeb" appear in both lists. Here their source is
    // "LifeServiceChnanelVC", with the same destinations as from the home page.
    for (const auto& [segue, destination] : lifeServiceSegues) {
        first->registerSegue(segue, Storyboard::SegueKind::Push, screen(destination), "LifeServiceChnanelVC");
    }
}

}  // namespace vomo
