// olv-plist's commands: a table of subcommands over the property-list library, run in-process so
// that tests need no child process. main() only hands its arguments to Run.
#pragma once

#include "base/local_text.h"

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace olv {
class TextOutputStream;
}

namespace olv::plisttool {

enum ExitStatus : int {
    kSucceeded = 0,
    kFailed = 1, // the document could not be read, or the command could not be done on it
    kWrongUsage = 2,
};

struct Output {
    TextOutputStream& out;
    std::ostream& err;
    int in; // standard input, read when a FILE is "-"
    int outFd; // standard output, for what goes there as bytes
    std::chrono::seconds lockWait; // how long an editing command waits for another's lock
};

// The arguments after the command's name.
using CommandArguments = std::vector<std::string>;

// A command prints what went wrong itself; on kWrongUsage a line pointing to --help follows.
using CommandFunction = int (*)(const CommandArguments& args, Output& output);

struct Command {
    const char* name;
    LocalText synopsis; // the arguments, as the usage shows them
    LocalText summary; // one line of what it does
    size_t minArguments;
    size_t maxArguments;
    CommandFunction run;
};

// Every command, in the order the usage lists them.
const std::vector<Command>& Commands();

// The usage text: every command's synopsis and summary.
std::string Usage();

// "olv-plist VERSION".
std::string VersionText();

// Runs the command line `args` (without the program's name), writing standard output to `outFd`
// and messages to `err`. Returns the exit status.
int Run(const std::vector<std::string>& args, int outFd, std::ostream& err);

// As Run, reading standard input from `inFd`. Started as "plutil", or with one of plutil's
// options first, the command line is plutil's (plutil_options.h).
int Main(const std::string& programName, const std::vector<std::string>& args, int inFd, int outFd,
    std::ostream& err);

// The commands themselves, one file per family.
int CommandCat(const CommandArguments& args, Output& output);
int CommandJson(const CommandArguments& args, Output& output);
int CommandGet(const CommandArguments& args, Output& output);
int CommandSet(const CommandArguments& args, Output& output);
int CommandFind(const CommandArguments& args, Output& output);
int CommandDump(const CommandArguments& args, Output& output);
int CommandRemove(const CommandArguments& args, Output& output);
int CommandCopy(const CommandArguments& args, Output& output);
int CommandMove(const CommandArguments& args, Output& output);
int CommandRename(const CommandArguments& args, Output& output);
int CommandLint(const CommandArguments& args, Output& output);
int CommandConvert(const CommandArguments& args, Output& output);
int CommandPrint(const CommandArguments& args, Output& output);

} // namespace olv::plisttool
