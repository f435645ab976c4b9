// The committed profiles: one for every model the program's tables know, with the hardware
// that model had, and each readable with the project's property-list library.
#include "tests/support/environment.h"
#include "tests/support/simulated_mac.h"

#include "macsim/machine.h"

#include <gtest/gtest.h>

#include <set>

namespace olv::test {
namespace {

struct Hardware {
    const char* model;
    bool cpu64;
    const char* efi;
};

// From the hardware notes: hw.cpu64bit_capable and firmware-abi of each model.
const Hardware kModels[] = {
    { "iMac4,1", false, "EFI32" },
    { "iMac4,2", false, "EFI32" },
    { "iMac5,1", true, "EFI32" },
    { "iMac5,2", true, "EFI32" },
    { "iMac6,1", true, "EFI32" },
    { "iMac7,1", true, "EFI64" },
    { "iMac8,1", true, "EFI64" },
    { "iMac9,1", true, "EFI64" },
    { "iMac10,1", true, "EFI64" },
    { "iMac11,1", true, "EFI64" },
    { "MacBook1,1", false, "EFI32" },
    { "MacBook2,1", true, "EFI32" },
    { "MacBook3,1", true, "EFI64" },
    { "MacBook4,1", true, "EFI64" },
    { "MacBook5,1", true, "EFI64" },
    { "MacBook5,2", true, "EFI64" },
    { "MacBook6,1", true, "EFI64" },
    { "MacBookAir1,1", true, "EFI64" },
    { "MacBookAir2,1", true, "EFI64" },
    { "MacBookPro1,1", false, "EFI32" },
    { "MacBookPro1,2", false, "EFI32" },
    { "MacBookPro2,1", true, "EFI32" },
    { "MacBookPro2,2", true, "EFI32" },
    { "MacBookPro3,1", true, "EFI64" },
    { "MacBookPro4,1", true, "EFI64" },
    { "MacBookPro5,1", true, "EFI64" },
    { "MacBookPro5,2", true, "EFI64" },
    { "MacBookPro5,3", true, "EFI64" },
    { "MacBookPro5,4", true, "EFI64" },
    { "MacBookPro5,5", true, "EFI64" },
    { "MacBookPro6,1", true, "EFI64" },
    { "Macmini1,1", false, "EFI32" },
    { "Macmini2,1", true, "EFI32" },
    { "Macmini3,1", true, "EFI64" },
    { "MacPro1,1", true, "EFI32" },
    { "MacPro2,1", true, "EFI32" },
    { "MacPro3,1", true, "EFI64" },
    { "MacPro4,1", true, "EFI64" },
    { "MacPro5,1", true, "EFI64" },
    { "Xserve2,1", true, "EFI64" },
    { "Xserve3,1", true, "EFI64" },
    // Not in the program's tables.
    { "Xserve1,1", true, "EFI32" },
    { "MacBookPro6,2", true, "EFI64" },
    { "MacBookPro7,1", true, "EFI64" },
    { "MacBookPro8,1", true, "EFI64" },
    { "Macmini4,1", true, "EFI64" },
};

TEST(MacsimProfiles, EveryModelWithItsHardware)
{
    ScopedVariable profiles("MACSIM_PROFILES", ProfileFolder());
    for (const Hardware& h : kModels) {
        macsim::Profile p = macsim::ReadProfile(macsim::FindProfile(h.model));
        EXPECT_EQ(p.model, h.model);
        EXPECT_EQ(p.cpu64BitCapable, h.cpu64) << h.model;
        EXPECT_EQ(p.firmwareAbi, h.efi) << h.model;
        // A 32-bit processor or firmware never runs the 64-bit kernel.
        if (!h.cpu64 || std::string(h.efi) == "EFI32") {
            EXPECT_FALSE(p.kernel64) << h.model;
        }
        // Core Duo Macs end at 10.6.8.
        if (!h.cpu64) {
            EXPECT_EQ(p.productVersion, "10.6.8") << h.model;
        }
    }
}

TEST(MacsimProfiles, EveryProfileReadsAndTheSetCoversWhatTestsNeed)
{
    ScopedVariable profiles("MACSIM_PROFILES", ProfileFolder());
    std::set<std::string> versions, languages;
    for (const std::string& name : macsim::ProfileNames()) {
        macsim::Profile p;
        ASSERT_NO_THROW(p = macsim::ReadProfile(macsim::FindProfile(name))) << name;
        EXPECT_FALSE(p.description.empty()) << name;
        versions.insert(p.productVersion);
        languages.insert(p.language);
    }
    EXPECT_EQ(versions, (std::set<std::string> { "10.5.8", "10.6", "10.6.8", "10.7.5" }));
    EXPECT_EQ(languages,
        (std::set<std::string> {
            "en", "de", "fr", "es", "it", "pt", "pt-PT", "nl", "sv", "da", "pl", "fi" }));
}

} // namespace
} // namespace olv::test
