#include "tools/olv-plist/commands.h"

#include "base/exceptions.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/edit_texts.h"
#include "tools/olv-plist/texts.h"

#include <new>
#include <ostream>

namespace olv::plisttool {

const std::vector<Command>& Commands()
{
    // A new command is one row here and its function.
    static const std::vector<Command> commands = {
        { "cat", kCatSynopsis, kCatSummary, 1, 1, &CommandCat },
        { "json", kJsonSynopsis, kJsonSummary, 1, 1, &CommandJson },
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

int Run(const std::vector<std::string>& args, int outFd, std::ostream& err)
{
    const Command* found = nullptr;
    if (!args.empty()) {
        for (const Command& command : Commands()) {
            if (args[0] == command.name)
                found = &command;
        }
    }
    if (!found || args.size() - 1 < found->minArguments || args.size() - 1 > found->maxArguments) {
        err << Usage();
        return kWrongUsage;
    }

    TextOutputStream out(outFd);
    Output output { out, err };
    int status = kFailed;
    try {
        status = found->run(CommandArguments(args.begin() + 1, args.end()), output);
    } catch (const std::bad_alloc&) {
        // Nothing has been saved: a document is written only once it is whole in memory.
        err << Localized(kOutOfMemory) << '\n';
        status = kFailed;
    } catch (const RuntimeException& e) {
        err << e.what() << '\n';
        status = kFailed;
    }
    if (status == kWrongUsage)
        err << Usage();
    if (!out.Flush() && status == kSucceeded) {
        err << Localized(kCouldNotWriteOutput) << '\n';
        status = kFailed;
    }
    return status;
}

} // namespace olv::plisttool
