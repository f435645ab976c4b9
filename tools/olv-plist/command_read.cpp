// The commands that read a document: cat, json, get.
#include "olvander/plist/plist.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/json_writer.h"
#include "tools/olv-plist/key_path.h"

#include <ostream>

namespace olv::plisttool {

int CommandCat(const CommandArguments& args, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Read, output))
        return kFailed;
    // XML has no null: a JSON document's is refused by its key path, never written as text.
    if (std::string why; !NullsFit(opened.document().root(), Format::Xml, why)) {
        output.err << why << '\n';
        return kFailed;
    }
    if (opened.openStep()) {
        // Old-style text is printed as it stands, not as XML.
        std::string why;
        if (!opened.WriteOpenStep(output.out, why)) {
            output.err << why << '\n';
            return kFailed;
        }
        return opened.Finish(output.err);
    }
    opened.document().WriteTo(output.out);
    return opened.Finish(output.err);
}

int CommandJson(const CommandArguments& args, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Read, output))
        return kFailed;
    WriteJson(opened.document().root(), output.out);
    output.out.WriteLine("");
    return opened.Finish(output.err);
}

int CommandGet(const CommandArguments& args, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Read, output))
        return kFailed;
    const std::vector<std::string> path = SplitKeyPath(args[1]);
    std::string message;
    const plistDict* node = WalkToParent(opened.document().root(), path, false, message);
    const plistDict::Entry* entry = node ? node->Find(path.back()) : nullptr;
    if (node && !entry)
        message = plistmessage::Format(plistmessage::kKeyDoesNotExist, { path.back() });
    else if (entry && entry->isContainer())
        message = plistmessage::Format(plistmessage::kIllegalType, { entry->key(), entry->type() });
    if (!message.empty()) {
        output.err << message << '\n';
        opened.Finish(output.err); // the key may stand in what was not read
        return kFailed;
    }
    output.out.WriteLine(entry->value());
    return opened.Finish(output.err);
}

} // namespace olv::plisttool
