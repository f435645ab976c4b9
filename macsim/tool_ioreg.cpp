// ioreg: the I/O registry; this Mac knows the device-tree plane.
#include "macsim/device_tree.h"
#include "macsim/kernel_build.h"
#include "macsim/mac_tool.h"

#include <ostream>

namespace macsim {

int Tool_ioreg(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        std::string plane = "IOService";
        for (size_t i = 0; i < call.args.size(); ++i) {
            const std::string& arg = call.args[i];
            if (arg == "-p" && i + 1 < call.args.size())
                plane = call.args[++i];
            else if (arg != "-l") {
                err << "usage: ioreg [-l] [-p plane]\n";
                return 1;
            }
        }
        if (plane != "IODeviceTree") {
            err << "ioreg: this simulated Mac lists the IODeviceTree plane only\n";
            return 1;
        }
        const Profile& p = machine.profile();
        out << DeviceTreeListing(
            { p.model, p.firmwareAbi, KernelVersionText(p.productVersion, p.kernel64), p.serialNumber });
        return 0;
    });
}

} // namespace macsim
