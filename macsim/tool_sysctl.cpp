// sysctl: the kernel's state variables that the hardware and system answer with.
#include "macsim/mac_tool.h"
#include "macsim/software_report.h"

#include <ostream>
#include <utility>
#include <vector>

namespace macsim {
namespace {

std::vector<std::pair<std::string, std::string>> Variables(const Profile& p)
{
    std::string release = DarwinRelease(p.productVersion);
    return {
        { "kern.ostype", "Darwin" },
        { "kern.osrelease", release },
        { "kern.version",
            "Darwin Kernel Version " + release
                + ": Tue Jun  7 16:33:36 PDT 2011; root:xnu-1504.15.3~1/RELEASE_"
                + (p.kernel64 ? "X86_64" : "I386") },
        { "kern.hostname", p.computerName },
        { "hw.machine", p.kernel64 ? "x86_64" : "i386" },
        { "hw.model", p.model },
        { "hw.ncpu", "2" },
        { "hw.byteorder", "1234" },
        { "hw.memsize", "4294967296" },
        { "hw.cpu64bit_capable", p.cpu64BitCapable ? "1" : "0" },
        { "hw.optional.x86_64", p.cpu64BitCapable ? "1" : "0" },
    };
}

} // namespace

int Tool_sysctl(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        auto variables = Variables(machine.profile());
        bool valuesOnly = false;
        bool all = false;
        std::vector<std::string> names;
        for (const std::string& arg : call.args) {
            if (arg == "-n")
                valuesOnly = true;
            else if (arg == "-a")
                all = true;
            else if (!arg.empty() && arg[0] == '-') {
                err << "usage: sysctl [-bdehinNoqx] name[=value] ...\n       sysctl [-bdehNoqx] -a\n";
                return 1;
            } else
                names.push_back(arg);
        }
        if (!all && names.empty()) {
            err << "usage: sysctl [-bdehinNoqx] name[=value] ...\n       sysctl [-bdehNoqx] -a\n";
            return 1;
        }
        auto print = [&](const std::pair<std::string, std::string>& variable) {
            if (!valuesOnly)
                out << variable.first << ": ";
            out << variable.second << '\n';
        };
        if (all) {
            for (const auto& variable : variables)
                print(variable);
            return 0;
        }
        int status = 0;
        for (const std::string& name : names) {
            bool found = false;
            for (const auto& variable : variables) {
                // A node prints every variable below it, as "sysctl hw" does.
                if (variable.first == name || variable.first.rfind(name + ".", 0) == 0) {
                    print(variable);
                    found = true;
                }
            }
            if (!found) {
                size_t dot = name.find('.');
                if (dot == std::string::npos)
                    err << "top level name " << name << " in " << name << " is invalid\n";
                else
                    err << "second level name " << name.substr(dot + 1) << " in " << name << " is invalid\n";
                status = 1;
            }
        }
        return status;
    });
}

} // namespace macsim
