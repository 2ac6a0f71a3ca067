#include "app/Home/HomeScreens.h"

#include <memory>

#include "app/Home/HomeBannerItemWebVC.h"
#include "platform/ui/Storyboard.h"

namespace vomo {

void HomeScreens::registerInterfaceFiles() {
    auto first = platform::ui::Storyboard::registerStoryboard("First");
    first->registerViewController("HomeBannerItemWebVC", [](platform::ui::Storyboard&) {
        return std::make_shared<HomeBannerItemWebVC>();
    });
}

}  // namespace vomo
