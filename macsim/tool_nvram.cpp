// nvram: the firmware variables, printed as NAME<TAB>VALUE with unprintable bytes as %xx.
#include "macsim/mac_tool.h"
#include "macsim/machine_writes.h"

#include <cctype>
#include <cstdio>
#include <ostream>

namespace macsim {
namespace {

void PrintVariable(std::ostream& out, const std::string& name, const std::string& value)
{
    out << name << '\t';
    char escaped[4];
    for (char c : value) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isprint(byte) && byte != '%')
            out << c;
        else {
            std::snprintf(escaped, sizeof escaped, "%%%02x", byte);
            out << escaped;
        }
    }
    out << '\n';
}

} // namespace

int Tool_nvram(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        if (NvramChanges(call.args))
            return NvramWrite(machine, call.args, err);
        if (call.args.size() == 1 && call.args[0] == "-p") {
            for (const auto& [name, value] : machine.NvramVariables())
                PrintVariable(out, name, value);
            return 0;
        }
        if (call.args.size() == 1 && call.args[0].find('=') == std::string::npos && call.args[0][0] != '-') {
            for (const auto& [name, value] : machine.NvramVariables()) {
                if (name == call.args[0]) {
                    PrintVariable(out, name, value);
                    return 0;
                }
            }
            err << "nvram: Error getting variable - '" << call.args[0]
                << "': (iokit/common) data was not found\n";
            return 1;
        }
        err << "usage: nvram [-p] [name ...]\n";
        return 1;
    });
}

} // namespace macsim
