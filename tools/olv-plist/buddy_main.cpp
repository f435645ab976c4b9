#include "tools/olv-plist/buddy.h"

#include "plist/text_output_stream.h"
#include "tools/olv-plist/buddy_session.h"
#include "tools/olv-plist/buddy_texts.h"

#include <cerrno>
#include <ostream>
#include <unistd.h>

namespace olv::plisttool {
namespace {

struct BuddyCommandLine {
    std::vector<std::string> commands;
    bool xml = false;
    bool help = false;
    std::string file;
    bool hasFile = false;
};

bool ParseCommandLine(const std::vector<std::string>& args, BuddyCommandLine& line)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-c") {
            if (i + 1 == args.size())
                return false;
            line.commands.push_back(args[++i]);
        } else if (arg.size() > 2 && arg.compare(0, 2, "-c") == 0) {
            line.commands.push_back(arg.substr(2));
        } else if (arg == "-x") {
            line.xml = true;
        } else if (arg == "-h") {
            line.help = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return false;
        } else if (!line.hasFile) {
            line.file = arg;
            line.hasFile = true;
        } else {
            return false;
        }
    }
    return true;
}

// Reads one line from `fd` without its line end; false at the end of the input with nothing read.
bool ReadLine(int fd, std::string& line)
{
    line.clear();
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return !line.empty();
        if (c == '\n')
            return true;
        line += c;
    }
}

int Interactive(BuddySession& session, Output& output)
{
    std::string line;
    for (;;) {
        output.out.Write(buddytext::kPrompt);
        output.out.Flush();
        if (!ReadLine(output.in, line)) {
            output.out.Write("\n");
            return kSucceeded;
        }
        session.Execute(line);
        if (session.exited())
            return kSucceeded;
    }
}

} // namespace

int RunBuddy(const std::vector<std::string>& args, Output& output)
{
    BuddyCommandLine line;
    if (!ParseCommandLine(args, line) || (!line.hasFile && !line.help)) {
        output.out.Write(buddytext::kUsage);
        return kFailed;
    }
    if (line.help) {
        output.out.Write(buddytext::kUsage);
        output.out.Write(buddytext::kHelp);
        return kSucceeded;
    }
    BuddySession session(output, line.xml);
    if (!session.Open(line.file))
        return kFailed;
    if (line.commands.empty()) {
        if (session.fromStandardInput()) {
            output.err << buddytext::kNoCommandsFromInput << '\n';
            return kFailed;
        }
        return Interactive(session, output);
    }
    bool succeeded = true;
    for (const std::string& command : line.commands) {
        // A failed command does not stop the next: scripts delete an entry that may be missing,
        // then add it.
        succeeded = session.Execute(command) && succeeded;
        if (session.exited())
            return succeeded ? kSucceeded : kFailed;
    }
    if (session.modified())
        succeeded = session.Save() && succeeded;
    return succeeded ? kSucceeded : kFailed;
}

} // namespace olv::plisttool
