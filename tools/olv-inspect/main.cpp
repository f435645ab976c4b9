// olv-inspect: runs the machine inspection and prints the machine-configuration record: against
// the Mac's tools, the simulated Mac, or this machine's own sources.
#include "inspection.h"
#include "report_format.h"

#include "platform/system_host.h"
#include "probe/this_machine.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kProgram = "olv-inspect";

constexpr const char* kUsage
    = "usage: olv-inspect [--json] [--source this-machine|simulated|mac | --this-machine]\n"
      "       olv-inspect --help | --version\n"
      "Runs the machine inspection and prints its findings, one \"name: value\" line per field,\n"
      "or as one JSON object with --json.\n"
      "  --source mac           the Mac OS X tools found on PATH (the default on macOS)\n"
      "  --source simulated     the simulated Mac named by MACSIM_ROOT (the default when it is set)\n"
      "  --source this-machine  this computer's own sources: /proc, /sys, uname (the default\n"
      "                         elsewhere); --this-machine says the same\n"
      "A finding that could not be made is \"unknown\" (null in JSON) and its cause is named on\n"
      "standard error, as is a probe that fails or a tool that does not end in time or prints\n"
      "without end; the exit status is then 1.\n";

int Refuse(const std::string& message)
{
    std::cerr << kProgram << ": " << message << "\n" << kProgram << ": see " << kProgram << " --help\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool json = false;
    olv::FindingsSource source = olv::DefaultFindingsSource();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << kProgram << " " << OLV_VERSION << '\n';
            return 0;
        } else if (arg == "--this-machine") {
            source = olv::FindingsSource::ThisMachine;
        } else if (arg == "--source" || arg.rfind("--source=", 0) == 0) {
            std::string name;
            if (arg == "--source") {
                if (i + 1 == argc)
                    return Refuse("--source needs one of this-machine, simulated, mac");
                name = argv[++i];
            } else {
                name = arg.substr(std::strlen("--source="));
            }
            std::optional<olv::FindingsSource> named = olv::FindingsSourceNamed(name);
            if (!named)
                return Refuse("unknown source '" + name + "'; it is one of this-machine, simulated, mac");
            source = *named;
        } else {
            return Refuse("unknown argument '" + arg + "'");
        }
    }
    const char* root = std::getenv("MACSIM_ROOT");
    if (source == olv::FindingsSource::Simulated && !(root && *root))
        return Refuse(
            "--source simulated needs MACSIM_ROOT, the simulated Mac's state folder (./run sets it)");

    olv::inspect::Findings findings;
    olv::platform::HostSystem system;
    if (source == olv::FindingsSource::ThisMachine) {
        findings = olv::inspect::InspectThisMachine(olv::ReadThisMachine(system));
    } else {
        findings = olv::inspect::Inspect(system);
        findings.source = source;
    }
    for (const std::string& error : findings.errors)
        std::cerr << kProgram << ": " << olv::inspect::OneLine(error) << '\n';
    std::cout << (json ? olv::inspect::JsonReport(findings) : olv::inspect::TextReport(findings));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << kProgram << ": the findings could not be written to standard output\n";
        return 1;
    }
    return findings.errors.empty() ? 0 : 1;
}
