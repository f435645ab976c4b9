// The commands that search and dump a document: find, dump.
#include "olvander/plist/plist.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/document.h"

#include <vector>

namespace olv::plisttool {
namespace {

// The key path of `key` in `node`, as the other commands read it back.
std::string KeyPath(const plistDict& node, const std::string& key)
{
    std::vector<const std::string*> keys = { &key };
    for (const plistDict* at = &node; at->parent(); at = at->parent())
        keys.push_back(&at->name());
    std::string path;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (!path.empty() || it != keys.rbegin())
            path += ':';
        for (char c : **it) {
            if (c == ':' || c == '\\')
                path += '\\';
            path += c;
        }
    }
    return path;
}

// One line whatever the value holds.
std::string OneLine(const std::string& value)
{
    std::string line;
    line.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\\':
            line += "\\\\";
            break;
        default:
            line += c;
        }
    }
    return line;
}

} // namespace

int CommandFind(const CommandArguments& args, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Read, output))
        return kFailed;
    // One walk gives every match, in the order successive FindNext calls report them.
    for (const plist::SearchMatch& match : opened.document().FindAll(args[1])) {
        output.out.Write(KeyPath(*match.node, match.key));
        output.out.Write("\t");
        output.out.Write(match.type);
        output.out.Write("\t");
        output.out.WriteLine(OneLine(match.value));
    }
    return opened.Finish(output.err);
}

int CommandDump(const CommandArguments& args, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Read, output))
        return kFailed;
    output.out.Write(opened.document().DumpText());
    return opened.Finish(output.err);
}

} // namespace olv::plisttool
