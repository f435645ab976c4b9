// What `system_profiler SPSoftwareDataType` prints, in the languages a Mac answered in.
#pragma once

#include <string>
#include <vector>

namespace macsim {

struct SoftwareFacts {
    std::string language; // a code of SoftwareReportLanguages(), e.g. "en", "pt-PT"
    std::string productName; // "Mac OS X" or "Mac OS X Server"
    std::string productVersion; // "10.6.8"
    std::string buildVersion; // "10K549"
    std::string bootVolume;
    std::string computerName;
    std::string userName;
    bool kernel64 = false;
};

// The language codes the report is written in.
std::vector<std::string> SoftwareReportLanguages();

// The whole "Software:" report. The 64-bit kernel line exists on 10.6 and 10.7 only, as on
// the real systems. Throws std::invalid_argument for an unknown language.
std::string SoftwareReport(const SoftwareFacts& facts);

// The numbers of "10.6.8" (missing ones are 0).
struct VersionNumbers {
    int major = 0, minor = 0, bugfix = 0;
};
VersionNumbers ParseVersion(const std::string& productVersion);

} // namespace macsim
