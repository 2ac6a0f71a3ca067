/*
 * Keeps one BundleInfo in a static slot, built with its defaults on first use unless setCurrent
 * installed another; reset empties the slot so that the next read builds the defaults again.
 */
#include "platform/foundation/Bundle.h"

#include <memory>

namespace platform::foundation {
namespace {

std::unique_ptr<BundleInfo>& bundleSlot() {
    static std::unique_ptr<BundleInfo> info;
    return info;
}

}  // namespace

const BundleInfo& Bundle::current() {
    auto& info = bundleSlot();
    // Built lazily, so a reference taken after a reset stays valid until the next replacement.
    if (!info) {
        info = std::make_unique<BundleInfo>();
    }
    return *info;
}

void Bundle::setCurrent(BundleInfo info) {
    bundleSlot() = std::make_unique<BundleInfo>(std::move(info));
}

void Bundle::reset() {
    bundleSlot().reset();
}

std::string Bundle::objectForInfoDictionaryKey(const std::string& key) {
    const auto& info = current();
    if (key == "CFBundleVersion") {
        return info.build;
    }
    if (key == "CFBundleShortVersionString") {
        return info.shortVersion;
    }
    if (key == "CFBundleIdentifier") {
        return info.bundleIdentifier;
    }
    // Keys other than the three known ones, urlScheme's included, give the empty text.
    return {};
}

}  // namespace platform::foundation
