// system_profiler: this Mac knows the software report.
#include "macsim/mac_tool.h"
#include "macsim/software_report.h"

#include <ostream>

namespace macsim {

int Tool_system_profiler(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        if (call.args.size() != 1 || call.args[0] != "SPSoftwareDataType") {
            err << "system_profiler: this simulated Mac reports SPSoftwareDataType only\n";
            return 1;
        }
        const Profile& p = machine.profile();
        out << SoftwareReport({ p.language, p.productName, p.productVersion, p.buildVersion, p.bootVolume,
            p.computerName, p.userName, p.kernel64 });
        return 0;
    });
}

} // namespace macsim
