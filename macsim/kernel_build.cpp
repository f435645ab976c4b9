/*
 * Maps a system version to the kernel build it shipped with, using a fixed table kept in ascending
 * version order. KernelOf parses the version with ParseVersion and takes the last table row that
 * is not later than it. DarwinRelease and KernelVersionText both read their fields from that row.
 */
#include "kernel_build.h"

#include "software_report.h"

#include <tuple>

namespace macsim {
namespace {

// One table row: the system version as three numbers, compared in order, and its kernel.
struct Release {
    int major, minor, bugfix;
    KernelBuild kernel;
};

// As the systems printed them, in version order. Where only one build time is known, both
// kernels carry it.
const Release kReleases[] = {
    { 10, 4, 11, { "8.11.1", "xnu-792.25.20~1", "Wed Oct 10 18:23:28 PDT 2007", nullptr } },
    { 10, 5, 8, { "9.8.0", "xnu-1228.15.4~1", "Wed Jul 15 16:55:01 PDT 2009", nullptr } },
    { 10, 6, 0,
        { "10.0.0", "xnu-1456.1.25~1", "Fri Jul 31 22:47:34 PDT 2009", "Fri Jul 31 22:46:25 PDT 2009" } },
    { 10, 6, 2, { "10.2.0", "xnu-1486.2.11~1", "Tue Nov  3 10:37:10 PST 2009", nullptr } },
    { 10, 6, 3, { "10.3.0", "xnu-1504.3.12~1", "Fri Feb 26 11:58:09 PST 2010", nullptr } },
    { 10, 6, 4,
        { "10.4.0", "xnu-1504.7.4~1", "Fri Apr 23 18:28:53 PDT 2010", "Fri Apr 23 18:27:12 PDT 2010" } },
    { 10, 6, 5, { "10.5.0", "xnu-1504.9.17~1", "Fri Nov  5 23:20:39 PDT 2010", nullptr } },
    { 10, 6, 6, { "10.6.0", "xnu-1504.9.26~3", "Wed Nov 10 18:13:17 PST 2010", nullptr } },
    { 10, 6, 7,
        { "10.7.0", "xnu-1504.9.37~1", "Sat Jan 29 15:17:16 PST 2011", "Sat Jan 29 15:16:10 PST 2011" } },
    { 10, 6, 8,
        { "10.8.0", "xnu-1504.15.3~1", "Tue Jun  7 16:33:36 PDT 2011", "Tue Jun  7 16:32:41 PDT 2011" } },
    { 10, 7, 0, { "11.0.0", "xnu-1699.22.73~1", "Sat Jun 18 12:56:35 PDT 2011", nullptr } },
    { 10, 7, 2, { "11.2.0", "xnu-1699.24.8~1", "Tue Aug  9 20:54:00 PDT 2011", nullptr } },
    { 10, 7, 3, { "11.3.0", "xnu-1699.24.23~1", "Thu Jan 12 18:48:32 PST 2012", nullptr } },
    { 10, 7, 4, { "11.4.0", "xnu-1699.26.8~1", "Mon Apr  9 19:32:15 PDT 2012", nullptr } },
    { 10, 7, 5,
        { "11.4.2", "xnu-1699.32.7~1", "Thu Aug 23 16:26:45 PDT 2012", "Thu Aug 23 16:25:48 PDT 2012" } },
};

} // namespace

const KernelBuild& KernelOf(const std::string& productVersion)
{
    const VersionNumbers v = ParseVersion(productVersion);
    // Starting at the first row means a version older than every row, such as 10.3.9, gets
    // 10.4.11's kernel.
    const Release* found = &kReleases[0];
    // The scan never stops early and relies on the table's ascending order. For 10.6.1 the rows up
    // to 10.6.0 match and 10.6.2 does not, so 10.6.0 is kept; any version past 10.7.5 gets 10.7.5.
    for (const Release& r : kReleases) {
        if (std::tie(r.major, r.minor, r.bugfix) <= std::tie(v.major, v.minor, v.bugfix))
            found = &r;
    }
    return found->kernel;
}

std::string DarwinRelease(const std::string& productVersion)
{
    return KernelOf(productVersion).darwinRelease;
}

std::string KernelVersionText(const std::string& productVersion, bool kernel64)
{
    const KernelBuild& k = KernelOf(productVersion);
    // The 64-bit build time is used only for a 64-bit kernel whose row has one; otherwise the
    // 32-bit time is used.
    const char* built = kernel64 && k.builtX86_64 ? k.builtX86_64 : k.builtI386;
    return std::string("Darwin Kernel Version ") + k.darwinRelease + ": " + built + "; root:" + k.xnu
        + "/RELEASE_" + (kernel64 ? "X86_64" : "I386");
}

} // namespace macsim
