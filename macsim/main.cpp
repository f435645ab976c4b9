// One program for every simulated tool: it is installed under each tool's name and answers as
// the tool its name says. Called as `macsim TOOL ARGS…` it runs TOOL; `macsim --list` names them;
// `macsim --restart` restarts the machine of MACSIM_ROOT, `--restart-if-switched` only when its
// boot configuration asks for another kernel than at its last start.
#include "macsim/machine.h"
#include "macsim/restart.h"
#include "macsim/tool.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

namespace {

std::string BaseName(const char* path)
{
    std::string text = path ? path : "";
    const auto slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

int Usage()
{
    std::cerr << "usage: macsim TOOL [ARGUMENT ...]   (or run it under a tool's name)\n"
                 "       macsim --list\n"
                 "       macsim --restart | --restart-if-switched\n";
    return 2;
}

int RestartMachine(bool onlyIfSwitched)
{
    try {
        const macsim::Machine machine = macsim::Machine::FromEnvironment();
        if (onlyIfSwitched && !macsim::RestartPending(machine))
            return 0;
        const bool kernel64 = macsim::Restart(machine);
        std::cout << "The simulated Mac restarted: the " << (kernel64 ? "64" : "32") << "-bit kernel runs.\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "macsim: " << e.what() << '\n';
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails and the tool cleans up and says so, as the Mac's tools
    // do, instead of being killed half way with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string name = BaseName(argc > 0 ? argv[0] : nullptr);
    int first = 1;
    if (name == "macsim") {
        if (argc < 2)
            return Usage();
        name = argv[1];
        first = 2;
        if (name == "--list") {
            for (const macsim::Tool& tool : macsim::Tools())
                std::cout << tool.name << '\n';
            return 0;
        }
        if (argc == 2 && (name == "--restart" || name == "--restart-if-switched"))
            return RestartMachine(name == "--restart-if-switched");
    }
    const macsim::Tool* tool = macsim::FindTool(name);
    if (!tool) {
        std::cerr << "macsim: no simulated tool named '" << name << "'\n";
        return Usage();
    }

    macsim::Call call { name, { argv + first, argv + argc }, std::cout, std::cerr };
    try {
        return tool->run(call);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << name << ": " << e.what() << '\n';
        return 1;
    }
}
