// sysctl: the kernel's state variables that the hardware and system answer with.
#include "macsim/kernel_build.h"
#include "macsim/mac_tool.h"
#include "macsim/software_report.h"

#include <ostream>
#include <vector>

namespace macsim {
namespace {

struct Variable {
    std::string name;
    std::string value;
    bool classic; // in the kernel's old table of names, which `sysctl -a` of 10.6 and before printed first
};

std::vector<Variable> Variables(const Profile& p)
{
    return {
        { "kern.ostype", "Darwin", true },
        { "kern.osrelease", DarwinRelease(p.productVersion), true },
        { "kern.version", KernelVersionText(p.productVersion, p.kernel64), true },
        { "kern.hostname", p.computerName, true },
        { "hw.machine", p.kernel64 ? "x86_64" : "i386", true },
        { "hw.model", p.model, true },
        { "hw.ncpu", "2", true },
        { "hw.byteorder", "1234", true },
        { "hw.memsize", "4294967296", true },
        { "hw.cpu64bit_capable", p.cpu64BitCapable ? "1" : "0", false },
        { "hw.optional.x86_64", p.cpu64BitCapable ? "1" : "0", false },
    };
}

// Up to 10.6, `sysctl -a` printed the variables of the old table of names as "name = value"
// before it listed every variable as "name: value"; from 10.7 on only the second list remains.
bool ListsClassicNamesFirst(const Profile& p)
{
    const VersionNumbers v = ParseVersion(p.productVersion);
    return v.major == 10 && v.minor <= 6;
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
        auto print = [&](const Variable& variable, const char* separator) {
            if (!valuesOnly)
                out << variable.name << separator;
            out << variable.value << '\n';
        };
        if (all) {
            if (ListsClassicNamesFirst(machine.profile())) {
                for (const Variable& variable : variables) {
                    if (variable.classic)
                        print(variable, " = ");
                }
            }
            for (const Variable& variable : variables)
                print(variable, ": ");
            return 0;
        }
        int status = 0;
        for (const std::string& name : names) {
            bool found = false;
            for (const Variable& variable : variables) {
                // A node prints every variable below it, as "sysctl hw" does.
                if (variable.name == name || variable.name.rfind(name + ".", 0) == 0) {
                    print(variable, ": ");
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
