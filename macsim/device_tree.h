// What `ioreg -l -p IODeviceTree` prints: the device tree with every node's properties.
#pragma once

#include <string>

namespace macsim {

struct DeviceTreeFacts {
    std::string model; // "MacBookPro5,1"
    std::string firmwareAbi; // "EFI64", "EFI32", another text; empty: the efi node has none
    std::string kernelVersion; // "Darwin Kernel Version 10.8.0: ..." (kernel_build.h)
    std::string serialNumber;
};

std::string DeviceTreeListing(const DeviceTreeFacts& facts);

} // namespace macsim
