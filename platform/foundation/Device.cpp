/*
 * Supplies the device facts the app reports, read from this machine and kept until replaced.
 * fromSystem gathers the host name, the uname machine field and a vendor identifier hashed from
 * the machine id. current fills the shared slot from fromSystem on first use, setCurrent replaces
 * the slot, and reset empties it so that the next current reads the system again.
 */
#include "platform/foundation/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <memory>

#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Text.h"

namespace platform::foundation {
namespace {

std::unique_ptr<DeviceInfo>& deviceSlot() {
    static std::unique_ptr<DeviceInfo> info;
    return info;
}

/// A UUID text (8-4-4-4-12, upper case) from 32 hexadecimal digits.
std::string uuidText(std::string hex) {
    for (char& c : hex) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

/// Stable for this machine, as the vendor identifier is stable for one phone and vendor.
std::string vendorIdentifier() {
    auto machineId = Files::read("/etc/machine-id");
    // A missing or blank first file falls through to the second path.
    if (!machineId || trimWhitespaceAndNewlines(*machineId).empty()) {
        machineId = Files::read("/var/lib/dbus/machine-id");
    }
    std::string seed;
    if (machineId && !trimWhitespaceAndNewlines(*machineId).empty()) {
        seed = trimWhitespaceAndNewlines(*machineId);
    } else {
        // No machine id: one identifier for this run of the app.
        static const std::string perRun =
            std::to_string(RandomSource::next()) + std::to_string(RandomSource::next());
        // The static is built once per process, so every call in one run gets the same identifier.
        seed = perRun;
    }
    // The fixed prefix goes into the hash, then the 32 digits become 8-4-4-4-12 text of 36
    // characters.
    return uuidText(Digest::md5Hex("vomo-vendor:" + seed));
}

}  // namespace

DeviceInfo Device::fromSystem() {
    DeviceInfo info;
    char host[256] = {};
    // Passing one byte less than the buffer keeps its zeroed last byte as a terminator; a failed
    // call or an empty name gives "iPhone".
    info.name = gethostname(host, sizeof host - 1) == 0 && host[0] != '\0' ? host : "iPhone";
    utsname names{};
    info.machine = uname(&names) == 0 ? names.machine : "";
    info.identifierForVendor = vendorIdentifier();
    return info;
}

const DeviceInfo& Device::current() {
    auto& info = deviceSlot();
    if (!info) {
        info = std::make_unique<DeviceInfo>(fromSystem());
    }
    return *info;
}

void Device::setCurrent(DeviceInfo info) {
    deviceSlot() = std::make_unique<DeviceInfo>(std::move(info));
}

void Device::reset() {
    deviceSlot().reset();
}

}  // namespace platform::foundation
