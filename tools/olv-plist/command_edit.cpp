// The commands that edit a document's tree: remove, copy, move, rename. Each saves the file
// only when the library did what was asked.
#include "olvander/plist/plist.h"
#include "plist/plist_messages.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/key_path.h"
#include "tools/olv-plist/texts.h"
#include "tools/olv-plist/xml_text.h"

#include <ostream>

namespace olv::plisttool {
namespace {

bool Fail(Output& output, const std::string& message)
{
    output.err << message << '\n';
    return false;
}

// The dict or array that `path` names; the empty text names the top-level dict.
plistDict* Container(plistDict& root, const std::string& path, Output& output)
{
    if (path.empty())
        return &root;
    std::vector<std::string> keys = SplitKeyPath(path);
    std::string message;
    plistDict* parent = WalkToParent(root, keys, false, message);
    const plistDict::Entry* entry = parent ? parent->Find(keys.back()) : nullptr;
    if (parent && !entry)
        message = plistmessage::Format(plistmessage::kKeyDoesNotExist, { keys.back() });
    else if (entry && !entry->isContainer())
        message = plistmessage::Format(plistmessage::kTypeMismatch, { entry->key(), entry->type() });
    if (!message.empty()) {
        Fail(output, message);
        return nullptr;
    }
    return entry->child();
}

// Runs `edit` on the node that holds the entry `path` names and its key, then saves.
template <class Edit> int EditAndSave(const CommandArguments& args, Output& output, Edit edit)
{
    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Edit, output))
        return kFailed;
    plist& document = opened.document();
    const std::vector<std::string> path = SplitKeyPath(args[1]);
    std::string message;
    plistDict* node = WalkToParent(document.root(), path, false, message);
    if (!node)
        return Fail(output, message), kFailed;
    if (!edit(document, *node, path.back()))
        return kFailed;
    if (document.error())
        return Fail(output, document.errorMessage()), kFailed;
    return opened.Save(output.err) ? kSucceeded : kFailed;
}

int CopyOrMove(const CommandArguments& args, Output& output, bool removeSource)
{
    return EditAndSave(args, output, [&](plist& document, plistDict& node, const std::string& key) {
        plistDict* destination = Container(document.root(), args[2], output);
        if (!destination)
            return false;
        node.Move(key, destination, removeSource, {});
        return true;
    });
}

} // namespace

int CommandRemove(const CommandArguments& args, Output& output)
{
    return EditAndSave(args, output, [&](plist&, plistDict& node, const std::string& key) {
        // Removing what is not there changes nothing in the library; here it is a failure.
        if (!node.Exists(key))
            return Fail(output, plistmessage::Format(plistmessage::kKeyDoesNotExist, { key }));
        node.Remove(std::string_view(key));
        return true;
    });
}

int CommandCopy(const CommandArguments& args, Output& output)
{
    return CopyOrMove(args, output, false);
}

int CommandMove(const CommandArguments& args, Output& output)
{
    return CopyOrMove(args, output, true);
}

int CommandRename(const CommandArguments& args, Output& output)
{
    if (const std::string bad = NotXmlText(args[2]); !bad.empty()) {
        output.err << plistmessage::Format(kNotXmlKey, { bad }) << '\n';
        return kWrongUsage;
    }
    return EditAndSave(args, output, [&](plist&, plistDict& node, const std::string& key) {
        node.Rename(key, args[2]);
        return true;
    });
}

} // namespace olv::plisttool
