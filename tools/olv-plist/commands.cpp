#include "tools/olv-plist/commands.h"

#include "base/exceptions.h"
#include "plist/file_lock.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/buddy.h"
#include "tools/olv-plist/defaults.h"
#include "tools/olv-plist/edit_texts.h"
#include "tools/olv-plist/line_prefix.h"
#include "tools/olv-plist/plutil_options.h"
#include "tools/olv-plist/texts.h"

#include <charconv>
#include <cstdint>
#include <new>
#include <ostream>
#include <unistd.h>

namespace olv::plisttool {

const std::vector<Command>& Commands()
{
    // A new command is one row here and its function.
    static const std::vector<Command> commands = {
        { "cat", kCatSynopsis, kCatSummary, 1, 1, &CommandCat },
        { "print", kPrintSynopsis, kPrintSummary, 1, 1, &CommandPrint },
        { "json", kJsonSynopsis, kJsonSummary, 1, 1, &CommandJson },
        { "lint", kLintSynopsis, kLintSummary, 1, SIZE_MAX, &CommandLint },
        { "convert", kConvertSynopsis, kConvertSummary, 2, 4, &CommandConvert },
        { "get", kGetSynopsis, kGetSummary, 2, 2, &CommandGet },
        { "set", kSetSynopsis, kSetSummary, 4, 4, &CommandSet },
        { "find", kFindSynopsis, kFindSummary, 2, 2, &CommandFind },
        { "dump", kDumpSynopsis, kDumpSummary, 1, 1, &CommandDump },
        { "remove", kRemoveSynopsis, kRemoveSummary, 2, 2, &CommandRemove },
        { "copy", kCopySynopsis, kCopySummary, 3, 3, &CommandCopy },
        { "move", kMoveSynopsis, kMoveSummary, 3, 3, &CommandMove },
        { "rename", kRenameSynopsis, kRenameSummary, 3, 3, &CommandRename },
    };
    return commands;
}

std::string Usage()
{
    std::string text = Localized(kUsageHeader) + "\n";
    for (const Command& command : Commands()) {
        std::string line = std::string("  olv-plist ") + command.name + " " + Localized(command.synopsis);
        line.resize(std::max<size_t>(line.size() + 2, 46), ' ');
        text += line + Localized(command.summary) + "\n";
    }
    return text + Localized(kUsageNotes) + "\n" + Localized(kEditNotes) + "\n";
}

std::string VersionText()
{
    return plistmessage::Format(kVersion, { OLV_VERSION });
}

namespace {

// Runs `body` with the output streams, turning what it raises into a message and kFailed.
template <class Body>
int WithOutput(
    int inFd, int outFd, std::ostream& err, int usageStatus, std::chrono::seconds lockWait, Body body)
{
    TextOutputStream out(outFd);
    Output output { out, err, inFd, outFd, lockWait };
    int status = kFailed;
    try {
        status = body(output);
    } catch (const std::bad_alloc&) {
        // Nothing has been saved: a document is written only once it is whole in memory.
        err << Localized(kOutOfMemory) << '\n';
        status = kFailed;
    } catch (const RuntimeException& e) {
        err << e.what() << '\n';
        status = kFailed;
    }
    // plutil's, PlistBuddy's and defaults' faces answer as those tools do.
    if (status == kWrongUsage)
        err << (usageStatus == kWrongUsage ? Localized(kSeeHelp) + "\n" : Usage());
    if (!out.Flush() && status == kSucceeded) {
        err << Localized(kCouldNotWriteOutput) << '\n';
        status = kFailed;
    }
    return status == kWrongUsage ? usageStatus : status;
}

} // namespace

int Run(const std::vector<std::string>& args, int outFd, std::ostream& err)
{
    return Main("olv-plist", args, STDIN_FILENO, outFd, err);
}

int Main(const std::string& programName, const std::vector<std::string>& allArgs, int inFd, int outFd,
    std::ostream& err)
{
    // "--wait SECONDS" first: how long an editing command waits for another program's lock.
    std::chrono::seconds lockWait = plistfile::kDefaultLockWait;
    std::vector<std::string> args = allArgs;
    if (args.size() >= 2 && args[0] == "--wait") {
        const std::string& text = args[1];
        unsigned seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            LinePrefixStream named(err, "olv-plist: ");
            named << plistmessage::Format(kBadWait, { text }) << '\n' << Localized(kSeeHelp) << '\n';
            return kWrongUsage;
        }
        lockWait = std::chrono::seconds(seconds);
        args.erase(args.begin(), args.begin() + 2);
    }
    const std::string name = programName.substr(programName.find_last_of('/') + 1);
    if (name == "PlistBuddy" || (!args.empty() && args[0] == "buddy")) {
        const std::vector<std::string> rest(args.begin() + (name == "PlistBuddy" ? 0 : 1), args.end());
        return WithOutput(
            inFd, outFd, err, kFailed, lockWait, [&rest](Output& output) { return RunBuddy(rest, output); });
    }
    if (name == "defaults" || (!args.empty() && args[0] == "defaults")) {
        const std::vector<std::string> rest(args.begin() + (name == "defaults" ? 0 : 1), args.end());
        return WithOutput(inFd, outFd, err, kFailed, lockWait,
            [&rest](Output& output) { return RunDefaults(rest, output); });
    }
    if (name == "plutil" || IsPlutilCommandLine(args)) {
        // plutil ends every failure, wrong usage included, with 1.
        return WithOutput(
            inFd, outFd, err, kFailed, lockWait, [&args](Output& output) { return RunPlutil(args, output); });
    }
    // olv-plist's own command line names itself on every line of standard error.
    LinePrefixStream named(err, "olv-plist: ");
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        return WithOutput(inFd, outFd, named, kWrongUsage, lockWait, [](Output& output) {
            output.out.Write(Usage());
            return kSucceeded;
        });
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "version")) {
        return WithOutput(inFd, outFd, named, kWrongUsage, lockWait, [](Output& output) {
            output.out.WriteLine(VersionText());
            return kSucceeded;
        });
    }
    const Command* found = nullptr;
    if (!args.empty()) {
        for (const Command& command : Commands()) {
            if (args[0] == command.name)
                found = &command;
        }
    }
    if (!found || args.size() - 1 < found->minArguments || args.size() - 1 > found->maxArguments) {
        if (args.empty())
            named << Localized(kNoCommand) << '\n';
        else if (!found)
            named << plistmessage::Format(kUnknownCommand, { args[0] }) << '\n';
        else
            named << plistmessage::Format(kCommandUsage, { found->name, Localized(found->synopsis) }) << '\n';
        named << Localized(kSeeHelp) << '\n';
        return kWrongUsage;
    }
    return WithOutput(inFd, outFd, named, kWrongUsage, lockWait, [found, &args](Output& output) {
        return found->run(CommandArguments(args.begin() + 1, args.end()), output);
    });
}

} // namespace olv::plisttool
