/*
 * Builds the home tab's first screen around a single address button. viewDidLoad creates the
 * button across the view, wires its tap to addressBtnClick and titles it from the cached location.
 * A tap loads the "SwitchAddressNav" stack from the "First" file and presents it, with this screen
 * set as the picker's delegate. The picker's choice comes back through passSwitchAddressVCModel,
 * which caches it and retitles the button.
 */
#include "app/App/HomePlaceholderVC.h"

#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

namespace vomo {

using platform::ui::Control;
using platform::ui::Rect;

namespace {
constexpr const char* kAddressPrompt = "选择地址";
}

HomePlaceholderVC::HomePlaceholderVC() : TabPlaceholderVC("首页") {}

HomePlaceholderVC::~HomePlaceholderVC() {
    // The tap target captures this screen as a raw pointer, so it is removed before the screen is
    // destroyed.
    if (addressBtn) {
        addressBtn->removeTarget(this);
    }
}

void HomePlaceholderVC::viewDidLoad() {
    TabPlaceholderVC::viewDidLoad();
    const double width = view()->bounds().size.width;
    // The button is inset 15 points on each side: a 375-wide view gives a button at x 15, 345
    // wide, 80 points from the top.
    addressBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::System,
                                              Rect{{15, 80}, {width - 30, 40}});
    addressBtn->autoresizingMask = platform::ui::View::FlexibleWidth;
    addressBtn->addTarget(this, "addressBtnClick", Control::TouchUpInside,
                          [this](Control&) { addressBtnClick(); });
    view()->addSubview(addressBtn);
    showAddress(AppCacheManager::getUserLocationModelFromCache());
}

void HomePlaceholderVC::showAddress(const std::shared_ptr<LocationModel>& model) {
    // The title prefers the place's name, then its street address, then the prompt. An empty
    // string counts as absent, so a model with an empty name and the address "X" shows "X".
    std::string title = kAddressPrompt;
    if (model && model->addressName && !model->addressName->empty()) {
        title = *model->addressName;
    } else if (model && model->address && !model->address->empty()) {
        title = *model->address;
    }
    addressBtn->setTitle(title, Control::Normal);
}

void HomePlaceholderVC::addressBtnClick() {
    auto file = platform::ui::Storyboard::storyboardWithName("First");
    auto navigation = file ? file->instantiateViewControllerWithIdentifier("SwitchAddressNav") : nullptr;
    auto* stack = dynamic_cast<platform::ui::NavigationController*>(navigation.get());
    auto* picker = stack ? dynamic_cast<SwitchAddressVC*>(stack->topViewController().get()) : nullptr;
    // Any broken link in the chain drops the tap silently: no "First" file, a controller that is
    // not a navigation stack, or a top screen that is not the picker.
    if (picker == nullptr) {
        return;
    }
    picker->locationModel = AppCacheManager::getUserLocationModelFromCache();
    // shared_from_this requires this screen to be owned by a shared_ptr at the time of the tap.
    picker->delegate = std::static_pointer_cast<HomePlaceholderVC>(shared_from_this());
    // The whole navigation stack is presented, not the picker alone, so the picker gets its own
    // navigation bar.
    presentViewController(navigation, true);
}

void HomePlaceholderVC::passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    // A place without a city cannot be served; the shopper keeps the location shown.
    if (!model || !model->city || model->city->empty()) {
        return;
    }
    // The location is cached before the button is retitled, so the next viewDidLoad shows the same
    // place.
    AppCacheManager::cacheUserLocationModelTofile(*model);
    showAddress(model);
}

}  // namespace vomo
