/*
 * Runs a simulated tool's body against the machine read from the environment, after applying any
 * breakage the profile gives for the tool's name.
 */
#include "mac_tool.h"

#include <ostream>
#include <sstream>

namespace macsim {

int RunMacTool(const Call& call, const MacToolBody& body)
{
    Machine machine = Machine::FromEnvironment();
    switch (machine.BreakageOf(call.name)) {
    case Breakage::Missing:
        call.err << "sh: " << call.name << ": command not found\n";
        return 127;
    case Breakage::Silent:
        return 0;
    case Breakage::NoFinalLineEnd: {
        std::ostringstream out;
        int status = body(machine, out, call.err);
        // Only one line end is dropped: "a\nb\r\n" is written as "a\nb".
        std::string text = out.str();
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        call.out << text;
        return status;
    }
    case Breakage::None:
        break;
    }
    return body(machine, call.out, call.err);
}

} // namespace macsim
