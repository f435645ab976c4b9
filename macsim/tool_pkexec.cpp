// pkexec: runs a program as root once the administrator dialog allows it. The dialog answers
// as the profile's "Authorization" says: allow, cancel, deny, or fail (authorized, but the
// program cannot be started). Allowed programs run where the simulated tools stand at their
// Mac paths, so the mode-switch script runs unchanged.
#include "macsim/machine.h"
#include "macsim/simulated_root.h"
#include "macsim/tool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace macsim {
namespace {

// pkexec's statuses before the program runs.
constexpr int kDismissed = 126;
constexpr int kNotAuthorized = 127;

int Usage(std::ostream& err)
{
    err << "pkexec --version |\n       --help |\n       --disable-internal-agent |\n"
           "       [--keep-cwd] [--user username] PROGRAM [ARGUMENTS...]\n";
    return kNotAuthorized;
}

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

int Tool_pkexec(const Call& call)
{
    size_t first = 0;
    while (first < call.args.size() && call.args[first].rfind("--", 0) == 0) {
        const std::string& option = call.args[first];
        if (option == "--version") {
            call.out << "pkexec version 0.105 (simulated)\n";
            return 0;
        }
        if (option == "--user" && first + 1 < call.args.size() && call.args[first + 1] == "root")
            first += 2;
        else if (option == "--disable-internal-agent" || option == "--keep-cwd")
            ++first;
        else
            return Usage(call.err);
    }
    if (first >= call.args.size())
        return Usage(call.err);
    const std::string& program = call.args[first];

    const std::string answer = Lowered(Machine::FromEnvironment().profile().authorization);
    if (answer == "cancel") {
        call.err << "Error executing command as another user: Request dismissed\n";
        return kDismissed;
    }
    if (answer == "deny") {
        call.err << "Error executing command as another user: Not authorized\n\n"
                    "This incident has been reported.\n";
        return kNotAuthorized;
    }
    if (answer == "fail") {
        call.err << "Cannot run program " << program << ": No such file or directory\n";
        return kNotAuthorized;
    }
    if (answer != "allow") {
        call.err << "pkexec: the profile's Authorization is '" << answer
                 << "'; it must be allow, cancel, deny or fail\n";
        return kNotAuthorized;
    }

    if (std::string why = EnterSimulatedRoot(); !why.empty()) {
        call.err << "pkexec: " << why << '\n';
        return kNotAuthorized;
    }
    std::vector<char*> argv;
    for (size_t i = first; i < call.args.size(); ++i)
        argv.push_back(const_cast<char*>(call.args[i].c_str()));
    argv.push_back(nullptr);
    call.out.flush();
    call.err.flush();
    std::cout.flush();
    std::cerr.flush();
    execvp(program.c_str(), argv.data());
    call.err << "Cannot run program " << program << ": " << std::strerror(errno) << '\n';
    return kNotAuthorized;
}

} // namespace macsim
