// sw_vers: the system's name, version and build.
#include "macsim/mac_tool.h"

#include <ostream>

namespace macsim {

int Tool_sw_vers(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        const Profile& p = machine.profile();
        if (call.args.empty()) {
            out << "ProductName:\t" << p.productName << "\nProductVersion:\t" << p.productVersion
                << "\nBuildVersion:\t" << p.buildVersion << '\n';
            return 0;
        }
        const std::string& option = call.args[0];
        if (call.args.size() == 1 && option == "-productName")
            out << p.productName << '\n';
        else if (call.args.size() == 1 && option == "-productVersion")
            out << p.productVersion << '\n';
        else if (call.args.size() == 1 && option == "-buildVersion")
            out << p.buildVersion << '\n';
        else {
            err << "Usage: sw_vers [-productName|-productVersion|-buildVersion]\n";
            return 1;
        }
        return 0;
    });
}

} // namespace macsim
