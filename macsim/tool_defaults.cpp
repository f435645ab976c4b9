// defaults: reads preference domains and prints them in the old-style text form.
#include "macsim/mac_tool.h"
#include "macsim/machine_writes.h"
#include "olvander/plist/plist.h"
#include "plist/old_style_text.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace macsim {
namespace {

using olv::plist;
using olv::plistDict;
using olv::oldstyle::OldStyleText;

// The log-style line defaults starts its complaints with.
void LogPrefix(std::ostream& err)
{
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    err << stamp << ".000 defaults[" << getpid() << ":903] \n";
}

int DoesNotExist(std::ostream& err, const std::string& domain, const std::string& key)
{
    LogPrefix(err);
    err << "The domain/default pair of (" << domain << ", " << (key.empty() ? "(null)" : key)
        << ") does not exist\n";
    return 1;
}

// defaults read DOMAIN [KEY]
int Read(const Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args.size() > 2) {
        err << "defaults: this simulated Mac reads one domain: defaults read DOMAIN [KEY]\n";
        return 1;
    }
    const std::string& domain = args[0];
    std::string key = args.size() == 2 ? args[1] : std::string();
    std::filesystem::path file = machine.DomainFile(domain);
    if (!std::filesystem::is_regular_file(file))
        return DoesNotExist(err, domain, key);
    plist document(file);
    if (document.error())
        return DoesNotExist(err, domain, key);
    const plistDict& root = document.root();
    if (key.empty()) {
        out << OldStyleText(root) << '\n';
        return 0;
    }
    const plistDict::Entry* entry = root.Find(key);
    if (!entry)
        return DoesNotExist(err, domain, key);
    out << olv::oldstyle::LoneValueText(*entry) << '\n';
    return 0;
}

struct Verb {
    const char* name;
    int (*run)(const Machine&, const std::vector<std::string>&, std::ostream&, std::ostream&);
};

// The verbs this Mac's defaults knows; the ones that change the machine add themselves here.
const Verb kVerbs[] = {
    { "read", Read },
    { "write", DefaultsWrite },
};

} // namespace

int Tool_defaults(const Call& call)
{
    return RunMacTool(call, [&](const Machine& machine, std::ostream& out, std::ostream& err) {
        if (!call.args.empty()) {
            for (const Verb& verb : kVerbs) {
                if (call.args[0] == verb.name)
                    return verb.run(machine, { call.args.begin() + 1, call.args.end() }, out, err);
            }
        }
        err << "Command line interface to a user's defaults.\nSyntax:\n\n'defaults' [-currentHost | -host "
               "<hostname>] "
               "followed by one of the following:\n\n  read                                 shows all "
               "defaults\n";
        return 255;
    });
}

} // namespace macsim
