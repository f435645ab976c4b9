// xdg-open: the simulated Mac notes each URL it is handed instead of opening it, so that tests
// can read which page or e-mail the program handed over.
#include "macsim/machine.h"
#include "macsim/tool.h"

#include <fstream>
#include <ostream>

namespace macsim {

int Tool_xdg_open(const Call& call)
{
    if (call.args.size() != 1) {
        call.err << "Usage: xdg-open { file | URL }\n";
        return 1;
    }
    Machine machine = Machine::FromEnvironment();
    std::ofstream urls(machine.root() / "opened-urls", std::ios::app | std::ios::binary);
    // One URL a line: line ends inside one (which a URL never holds unencoded) are encoded.
    for (char c : call.args[0]) {
        if (c == '\n')
            urls << "%0A";
        else if (c == '\r')
            urls << "%0D";
        else
            urls << c;
    }
    urls << '\n';
    urls.flush();
    if (!urls) {
        call.err << "xdg-open: cannot write " << (machine.root() / "opened-urls").string() << '\n';
        return 4;
    }
    return 0;
}

} // namespace macsim
