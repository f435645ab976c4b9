// olv-inspect: runs the six probes against the machine on PATH (a Mac, or the simulated one)
// and prints the machine-configuration record.
#include "inspection.h"
#include "report_format.h"

#include <cstring>
#include <iostream>

namespace {

constexpr const char* kUsage = "usage: olv-inspect [--json]\n"
                               "Runs the machine inspection and prints its findings, one \"name: value\"\n"
                               "line per field, or as one JSON object with --json. A probe that fails is\n"
                               "reported on standard error and the exit status is 1.\n";

} // namespace

int main(int argc, char** argv)
{
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "olv-inspect: unknown argument '" << argv[i] << "'\n" << kUsage;
            return 2;
        }
    }
    olv::inspect::Findings findings = olv::inspect::Inspect();
    for (const std::string& error : findings.errors)
        std::cerr << error << '\n';
    std::cout << (json ? olv::inspect::JsonReport(findings) : olv::inspect::TextReport(findings));
    std::cout.flush();
    if (!std::cout)
        return 1;
    return findings.errors.empty() ? 0 : 1;
}
